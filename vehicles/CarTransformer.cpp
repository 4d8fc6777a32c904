/*
 * Overwrites a car's health, defence and kill reward at start with those of the robot prefab, read
 * straight from the template without spawning it. A car with no VehicleStatus is skipped silently.
 */
#include "vehicles/CarTransformer.h"

#include "engine/core/Log.h"
#include "engine/core/Reflect.h"
#include "engine/core/SceneObject.h"
#include "npc/HumanoidStatusNPC.h"
#include "vehicles/VehicleStatus.h"

namespace Game::Vehicle {

void CarTransformer::describe(vg::TypeBuilder<CarTransformer>& b) {
  b.field("NPCRobotPrefab", &CarTransformer::NPCRobotPrefab);
}
VG_REGISTER(CarTransformer, "CarTransformer")

void CarTransformer::start() {
  VehicleStatus* status = object().getComponentInChildren<VehicleStatus>(true);
  if (!status) return;
  vg::SceneObject* robot = NPCRobotPrefab.get();
  const HumanoidStatusNPC* robotStatus =
      robot ? robot->getComponentInChildren<HumanoidStatusNPC>(true) : nullptr;
  // Covers both an empty prefab reference and a prefab without the component.
  if (!robotStatus) {
    vg::log::error(object().name() + ": NPCRobotPrefab \"" + NPCRobotPrefab.name +
                       "\" has no HumanoidStatusNPC; the car keeps its own values",
                   &object());
    return;
  }
  // Both values come from the robot's maximum, so the current health stored in the prefab plays no
  // part.
  status->Health.Setup(robotStatus->Health.Max, robotStatus->Health.Max);
  status->Defence.Set(robotStatus->Defence);
  status->ExperienceForAKill = robotStatus->ExperienceForAKill;
}

}  // namespace Game::Vehicle
