#pragma once
// Which seated figure each car model carries: a weighted choice per model and
// a default for models without one.
#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/TemplateRef.h"
#include "vehicles/PrefabDistribution.h"

class VehicleDriversWeight : public vg::Component {
  VG_TYPE(VehicleDriversWeight)
 public:
  struct VehicleDistribution {
    VG_TYPE(VehicleDistribution)
   public:
    vg::TemplateRef Vehicle;
    PrefabDistribution Distribution;  // DummyDriver templates
  };

  std::vector<VehicleDistribution> VehicleDistributions;
  vg::TemplateRef DefaultDriver;

  // A figure template for the car template (by name); DefaultDriver when none
  // matches or the pick carries no seated figure. Null only without a default.
  vg::SceneObject* GetVehicleDriver(const std::string& vehicleTemplate) const;
};
