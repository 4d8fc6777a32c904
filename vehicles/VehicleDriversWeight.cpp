/*
 * Chooses the driver figure for a car template by name. The matching entry gets one weighted draw;
 * an unusable entry, or a pick without a seated figure, falls through to the default.
 */
#include "vehicles/VehicleDriversWeight.h"

#include "core/GameManager.h"
#include "engine/core/Log.h"
#include "engine/core/Reflect.h"
#include "engine/core/Engine.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Templates.h"
#include "vehicles/IDummyDriver.h"

void VehicleDriversWeight::VehicleDistribution::describe(
    vg::TypeBuilder<VehicleDriversWeight::VehicleDistribution>& b) {
  b.field("Vehicle", &VehicleDistribution::Vehicle).field("Distribution", &VehicleDistribution::Distribution);
}
VG_REGISTER(VehicleDriversWeight::VehicleDistribution, "VehicleDriversWeight.VehicleDistribution")

void VehicleDriversWeight::describe(vg::TypeBuilder<VehicleDriversWeight>& b) {
  b.field("VehicleDistributions", &VehicleDriversWeight::VehicleDistributions)
      .field("DefaultDriver", &VehicleDriversWeight::DefaultDriver);
}
VG_REGISTER(VehicleDriversWeight, "VehicleDriversWeight")

namespace {
bool seatsFigure(vg::SceneObject* o) { return o && o->getComponent<IDummyDriver>() != nullptr; }
}  // namespace

vg::SceneObject* VehicleDriversWeight::GetVehicleDriver(const std::string& vehicleTemplate) const {
  for (const VehicleDistribution& d : VehicleDistributions) {
    // The first entry with the name decides, as each path past this line leaves the loop; a later
    // duplicate is not reached.
    if (d.Vehicle.name != vehicleTemplate) continue;
    // Written as a negation so that a NaN sum is refused along with zero and negative ones.
    if (d.Distribution.Chances.empty() || !(d.Distribution.Sum() > 0.0f)) break;
    bool known = vg::Engine::hasCurrent();
    // One missing template rules out the whole entry, since the draw could land on it.
    for (const auto& c : d.Distribution.Chances) known = known && vg::engine().templates().exists(c.Prefab.name);
    if (!known) break;
    vg::SceneObject* pick = d.Distribution.GetRandomPrefab();
    if (seatsFigure(pick)) return pick;
    break;
  }
  if (GameManager::ShowDebugs) vg::log::info("Driver for '" + vehicleTemplate + "' not find");
  // A default not made yet means no figure, without a missing-template error each spawn.
  if (DefaultDriver.empty() || !vg::Engine::hasCurrent() || !vg::engine().templates().exists(DefaultDriver.name))
    return nullptr;
  return DefaultDriver.get();
}
