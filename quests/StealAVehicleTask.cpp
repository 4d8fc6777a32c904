/*
 * Completes when the hero gets into a vehicle that Matches accepts. The on-screen search uses the
 * same test, so the marked vehicles are ones that would do.
 */
#include "quests/StealAVehicleTask.h"

#include "engine/core/Engine.h"
#include "engine/core/EnumNames.h"
#include "engine/core/Scene.h"
#include "engine/core/SceneManager.h"
#include "quests/SearchProcessing.h"
#include "vehicles/DrivableVehicle.h"

bool StealAVehicleTask::Matches(Vehicle& vehicle) const {
  using Kind = Game::Vehicle::VehicleType;
  if (SpecificVehicleName != Game::Vehicle::VehicleList::None) {
    auto name = vg::enumName(SpecificVehicleName);
    // The model is compared by the enum value's name as text; a value without a name matches
    // nothing. A vehicle that passes must still fit VehicleType.
    if (!name || vehicle.VehicleName() != *name) return false;
  }
  return VehicleType == Kind::Any || vehicle.GetVehicleType() == VehicleType;
}

void StealAVehicleTask::TaskStart() {
  if (vg::Engine::hasCurrent())
    if (vg::Scene* scene = vg::engine().scenes().activeScene()) {
      vg::SceneObject* go = scene->createObject(std::string("SearchProcessing_") + KindName());
      // The condition holds this task's pointer, so the search must not outlive the task; Finished
      // destroys its object.
      auto search =
          std::make_unique<SearchProcess<Vehicle>>([this](Vehicle& v) { return Matches(v); });
      search->countMarks = countVisualMarks;
      search->markType = markVisualType;
      // Init asks for the marks at once, so their count and type must be set before it.
      go->addComponent<SearchProcessing>()->Init(std::move(search));
      searchGo = go;
    }
  BaseTask::TaskStart();
}

void StealAVehicleTask::GetIntoVehicleEvent(Vehicle* vehicle) {
  if (vehicle && Matches(*vehicle)) Next();
}

void StealAVehicleTask::Finished() {
  if (vg::SceneObject* go = searchGo.get()) vg::engine().destroy(go);
  searchGo.reset();
  BaseTask::Finished();
}
