/*
 * Swaps a car for a pooled robot: DropPassangers halts the car, takes the robot at the car's pose,
 * starts its transformation and returns the car last. The robot's death reaches DriverWasKilled
 * through a listener on its status, and ChangeDropedCopKillEvent cuts that link before the base
 * class does its own part.
 */
#include "vehicles/TransformerAutopilot.h"

#include "core/PoolManager.h"
#include "engine/core/Log.h"
#include "engine/core/Reflect.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Transform.h"
#include "engine/physics/Rigidbody.h"
#include "npc/BaseNPC.h"
#include "npc/BaseStatusNPC.h"
#include "player/CharacterWaterSensor.h"
#include "player/PlayerManager.h"
#include "vehicles/CarTransformer.h"
#include "vehicles/DrivableVehicle.h"
#include "vehicles/IRobotTransformer.h"
#include "vehicles/TrafficManager.h"

namespace Game::Traffic {

using Game::Vehicle::DrivableVehicle;

void TransformerAutopilot::describe(vg::TypeBuilder<TransformerAutopilot>& b) { b.inherit<Autopilot>(); }
VG_REGISTER(TransformerAutopilot, "Game.Traffic.TransformerAutopilot")

void TransformerAutopilot::DropPassangers() {
  // Set before the checks below, so it holds even when no robot appears and the car stays.
  DriverExit = true;
  Halt();
  DrivableVehicle* car = drivableVehicle.get();
  if (!car || !PoolManager::Exists()) return;
  auto* carForm = car->getComponent<Game::Vehicle::CarTransformer>();
  vg::SceneObject* robotTemplate = carForm ? carForm->NPCRobotPrefab.get() : nullptr;
  // The template is tested before the pool is touched, so a car without a usable robot leaves
  // nothing to give back.
  if (!robotTemplate || !robotTemplate->getComponentInChildren<IRobotTransformer>(true)) {
    vg::log::error("TransformerAutopilot: car '" + car->object().name() +
                       "' carries no robot with a transformation; it stays a car",
                   &object());
    return;
  }
  PoolManager& pool = PoolManager::Instance();
  vg::SceneObject* robot =
      pool.GetFromPool(*robotTemplate, car->transform().position(), car->transform().rotation());
  IRobotTransformer* transformation = robot ? robot->getComponentInChildren<IRobotTransformer>(true) : nullptr;
  if (!transformation) {
    // Goes back before a listener or a traffic slot is tied to it.
    if (robot) pool.ReturnToPool(robot);
    return;
  }
  transformer = robot;
  // Runs as the robot goes back to the pool and gives up the traffic slot taken further down.
  pool.AddBeforeReturnEvent(robot, {[](vg::SceneObject& r) {
                              if (TrafficManager::Exists()) TrafficManager::Instance().FreeTransformerVehicleSlot();
                              if (auto* t = r.getComponentInChildren<IRobotTransformer>(true)) t->DeInitTransformer();
                            }});
  if (auto* npc = robot->getComponent<BaseNPC>()) {
    if (BaseStatusNPC* status = npc->StatusNpc.get())
      robotDeathListener = status->DiedEvent.add([this] { DropedCopKillEvent(); }, object());
    if (CharacterWaterSensor* water = npc->WaterSensor.get()) water->Reset();
  }
  transformation->SetCarForm();
  PlayerManager* players = PlayerManager::Instance();
  transformation->Transform(*car, players ? players->PlayerAsTarget() : nullptr);
  if (TrafficManager::Exists()) TrafficManager::Instance().TakeTransformerVehicleSlot();
  // Comes last, because the robot's placement and Transform above still use the car.
  pool.ReturnToPool(&car->object());
}

void TransformerAutopilot::DropedCopKillEvent() { DriverWasKilled = true; }

void TransformerAutopilot::ChangeDropedCopKillEvent() {
  vg::SceneObject* robot = transformer.get();
  auto* npc = robot ? robot->getComponent<BaseNPC>() : nullptr;
  // Unhooked from the status it was added to, so a later death of that pooled robot does not set
  // DriverWasKilled here.
  if (BaseStatusNPC* status = npc ? npc->StatusNpc.get() : nullptr; status && robotDeathListener)
    status->DiedEvent.remove(robotDeathListener);
  robotDeathListener = 0;
  transformer.reset();
  Autopilot::ChangeDropedCopKillEvent();
}

}  // namespace Game::Traffic
