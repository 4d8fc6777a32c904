#pragma once
// The car form of a car-robot: the car takes its robot's health, defence and
// reward, so it is as tough as the robot. No such car spawns until the
// robot's transformation is built.
#include "engine/core/Component.h"
#include "engine/core/TemplateRef.h"
#include "vehicles/ICarTransformer.h"

namespace Game::Vehicle {

class CarTransformer : public vg::Component, public ICarTransformer {
  VG_TYPE(CarTransformer)
 public:
  vg::TemplateRef NPCRobotPrefab;

  void start() override;
};

}  // namespace Game::Vehicle
