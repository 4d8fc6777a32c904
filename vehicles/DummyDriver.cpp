/*
 * Manages the figure sitting in a vehicle until an NPC takes its place. InitDriver must come
 * first: it takes the model and the damage seat from the pool, and without a model neither exit
 * starts. InitOutOfVehicle runs a timed climb out of the seat, DropRagdoll throws the body out at
 * once, and the shared leaving flag keeps the two from overlapping. Both finish by raising the
 * exit event, stopping the vehicle, informing its AI and returning the figure. DriverDie keeps the
 * figure seated but marks it dead, which changes how a later exit plays.
 */
#include "vehicles/DummyDriver.h"

#include <vector>

#include "core/PoolManager.h"
#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/core/Reflect.h"
#include "engine/core/SceneObject.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Rigidbody.h"
#include "npc/BaseNPC.h"
#include "npc/HumanoidStatusNPC.h"
#include "npc/IPoliceAttention.h"
#include "npc/SmartHumanoidController.h"
#include "player/Player.h"
#include "vehicles/DrivableVehicle.h"
#include "vehicles/DriverStatus.h"
#include "vehicles/IAiVehicleDriver.h"
#include "vehicles/IPedestrianSlots.h"
#include "vehicles/IVehicleStatus.h"
#include "vehicles/Utils.h"
#include "vehicles/VehicleSpecific.h"

namespace Game::Vehicle {

using Game::Factions::Faction;

void DummyDriver::describe(vg::TypeBuilder<DummyDriver>& b) {
  b.field("DriverModel", &DummyDriver::DriverModel)
      .field("DriverNPC", &DummyDriver::DriverNPC)
      .field("DriverVehStatusPrefab", &DummyDriver::DriverVehStatusPrefab)
      .field("forceGetOutAnimationLength", &DummyDriver::forceGetOutAnimationLength)
      .field("getOutAnimationLength", &DummyDriver::getOutAnimationLength)
      .field("DriverDead", &DummyDriver::DriverDead);
}
VG_REGISTER(DummyDriver, "DummyDriver")

namespace {

// Destroying is the fallback for when no pool exists or the pool does not accept the object. Null
// is allowed, so callers can pass a reference that may already be empty.
void returnOrDestroy(vg::SceneObject* o) {
  if (!o) return;
  if (PoolManager::Exists() && PoolManager::Instance().ReturnToPool(o)) return;
  vg::engine().destroy(o);
}

// The AI at the wheel hears the figure is gone (the lane driver goes back).
void tellAiDriver(DrivableVehicle* vehicle, bool died) {
  if (!vehicle) return;
  // A death sends both calls, died first. A figure that dies and later leaves the car causes a
  // second OnSeatedDriverGone through LeaveCar, so receivers must cope with hearing it twice.
  for (IAiVehicleDriver* ai : vehicle->object().getComponentsInChildren<IAiVehicleDriver>()) {
    if (died) ai->OnSeatedDriverDied();
    ai->OnSeatedDriverGone();
  }
}

// A body that is not solid has trigger colliders and a kinematic rigid body, so it can be carried
// through the vehicle's shape during the animation without being pushed by it.
void setBodyPhysics(vg::SceneObject& npc, bool solid) {
  for (vg::Collider* c : npc.getComponentsInChildren<vg::Collider>(true)) c->setTrigger(!solid);
  if (auto* rb = npc.getComponent<vg::Rigidbody>()) rb->setIsKinematic(!solid);
}

}  // namespace

void DummyDriver::CopyTransformRecurse(const vg::Transform& from, vg::Transform& to) {
  Game::GlobalComponent::Utils::CopyTransforms(from, to);
}

// ---- seating --------------------------------------------------------------------

void DummyDriver::InitDriver(DrivableVehicle& vehicle) {
  vg::SceneObject* modelPrefab = DriverModel.get();
  if (!modelPrefab) {
    vg::log::error(
        object().name() + ": DummyDriver has no DriverModel \"" + DriverModel.name + "\"",
        &object());
    return;
  }
  if (!PoolManager::Exists()) return;
  PoolManager& pool = PoolManager::Instance();
  driverOnVehicle = true;
  leaving = false;
  vg::SceneObject* model =
      pool.GetFromPool(*modelPrefab, transform().position(), transform().rotation());
  if (!model) return;
  model->transform().setParent(&transform(), true);
  initedDriverModel = model;
  localDrivableVehicle = &vehicle;
  VehicleSpecific* part = vehicle.SpecificTemplate();

  // A seat still held from an earlier call is kept, and no second one is taken.
  if (!driverStatusGO) {
    vg::SceneObject* statusPrefab = DriverVehStatusPrefab.get();
    vg::SceneObject* statusObject = statusPrefab ? pool.GetFromPool(*statusPrefab) : nullptr;
    if (statusObject) {
      // Hanging the seat on the hips makes it follow the posed body; a rig without that path gets
      // it on the model's root.
      vg::Transform* hips = model->transform().find("metarig/hips");
      statusObject->transform().setParent(hips ? hips : &model->transform(), false);
      statusObject->transform().setLocalPosition(part ? part->DriverStatusPosition
                                                      : vg::Vec3::zero());
      statusObject->transform().setLocalEulerAngles(part ? part->DriverStatusRotation
                                                         : vg::Vec3::zero());
      driverStatusGO = statusObject;
      vg::Ref<DummyDriver> self(this);
      // Runs when the seat goes back by itself, as after a death. The comparison keeps a late call
      // for an old seat from clearing the reference to a newer one.
      pool.AddBeforeReturnEvent(statusObject, {this, [self, statusObject](vg::SceneObject&) {
                                                 if (DummyDriver* d = self.get();
                                                     d && d->driverStatusGO.get() == statusObject)
                                                   d->driverStatusGO.reset();
                                               }});
    } else {
      vg::log::error(object().name() + ": DummyDriver has no DriverVehStatusPrefab \"" +
                         DriverVehStatusPrefab.name + "\"; its driver cannot be hit",
                     &object());
    }
  }
  DriverStatus = driverStatusGO
                     ? driverStatusGO->getComponentInChildren<Game::Enemy::DriverStatus>(true)
                     : nullptr;
  if (driverStatusGO && !DriverStatus)
    vg::log::error(DriverVehStatusPrefab.name + ": template has no DriverStatus", &object());
  if (Game::Enemy::DriverStatus* status = DriverStatus.get())
    status->Init(&object(), vehicle.DriverIsVulnerable());
  vehicle.SetDummyDriver(this);
  vg::Ref<DummyDriver> self(this);
  // Ties the seat to the figure: if the figure is returned without DeInitDriver, its seat still
  // goes with it. After DeInitDriver the reference is empty and this does nothing.
  pool.AddBeforeReturnEvent(&object(), {this, [self](vg::SceneObject&) {
                                          if (DummyDriver* d = self.get())
                                            returnOrDestroy(d->driverStatusGO.get());
                                        }});
  // A reused figure may have died in its last vehicle, so the mark is cleared with each seating.
  DriverDead = false;
  driverIdeal = part ? part->Skeleton.get() : nullptr;
  PoseModel(driverIdeal.get());
}

// Matches the skeleton's direct children to the model's by name and copies each branch. Names
// without a match are skipped, and a null skeleton leaves the present pose alone.
void DummyDriver::PoseModel(vg::SceneObject* skeleton) {
  vg::SceneObject* model = initedDriverModel.get();
  if (!skeleton || !model) return;
  // The model's root stays on the figure; its rig takes the seat's pose.
  for (int i = 0; i < skeleton->transform().childCount(); ++i)
    if (const vg::Transform* child = skeleton->transform().child(i))
      if (vg::Transform* match = model->transform().find(child->object().name()))
        CopyTransformRecurse(*child, *match);
}

void DummyDriver::DeInitDriver() {
  stopAllRoutines();
  if (vg::SceneObject* status = driverStatusGO.get()) {
    // The reference is emptied before the return, so the handler registered in InitDriver finds
    // nothing left to clear.
    driverStatusGO.reset();
    returnOrDestroy(status);
  }
  if (vg::SceneObject* model = initedDriverModel.get()) {
    initedDriverModel.reset();
    returnOrDestroy(model);
  }
  DriverStatus.reset();
  localDrivableVehicle.reset();
  driverIdeal.reset();
  driverOnVehicle = false;
  leaving = false;
}

HitEntity* DummyDriver::GetDriverStatus() {
  return DriverStatus.get();
}

// ---- the NPC that replaces the figure ------------------------------------------------

BaseNPC* DummyDriver::TakeNpc() {
  // On success initedStatusNpc holds the status component that callers read next. On failure the
  // object already taken goes back and the result is null, so callers have nothing to release.
  vg::SceneObject* prefab = DriverNPC.get();
  vg::SceneObject* npcObject =
      prefab && PoolManager::Exists() ? PoolManager::Instance().GetFromPool(*prefab) : nullptr;
  BaseNPC* npc = npcObject ? npcObject->getComponent<BaseNPC>() : nullptr;
  HumanoidStatusNPC* status =
      npc ? npc->object().getComponentInChildren<HumanoidStatusNPC>(true) : nullptr;
  if (!npc || !status) {
    vg::log::error(object().name() + ": DriverNPC \"" + DriverNPC.name +
                       "\" is no NPC with a HumanoidStatusNPC",
                   &object());
    if (npcObject) returnOrDestroy(npcObject);
    return nullptr;
  }
  initedStatusNpc = status;
  return npc;
}

// Expects an NPC from TakeNpc, which yields one only when the pool exists; the pool is used here
// without a further check. The slot is released when the NPC returns, and the handler refers to
// the NPC alone because the figure is usually gone by then.
void DummyDriver::TakeSlot(BaseNPC& npc) {
  IPedestrianSlots* slots = IPedestrianSlots::Current();
  if (!slots) return;
  slots->TakePedestrianSlot(npc);
  vg::Ref<BaseNPC> ref(&npc);
  PoolManager::Instance().AddBeforeReturnEvent(&npc.object(), {[ref](vg::SceneObject&) {
    if (auto* s = IPedestrianSlots::Current(); s && ref) s->FreePedestrianSlot(*ref);
  }});
}

// Needs localDrivableVehicle, so it has to run before ReturnFigure, which clears it.
void DummyDriver::LeaveCar() {
  DrivableVehicle* vehicle = localDrivableVehicle.get();
  if (vehicle) vehicle->StopVehicle();
  tellAiDriver(vehicle, false);
}

void DummyDriver::ReturnFigure() {
  DeInitDriver();
  returnOrDestroy(&object());
}

// ---- stepping out -------------------------------------------------------------------------

void DummyDriver::ThrowOut(bool forceEnter, Player& hero, bool isMotorbike) {
  // The motorbike flag becomes isReplaceOnRagdoll: a living rider tumbles off as a ragdoll, while
  // a car's driver ends on his feet.
  InitOutOfVehicle(forceEnter, &hero, isMotorbike);
}

void DummyDriver::InitOutOfVehicle(bool force, HitEntity* disturber, bool isReplaceOnRagdoll) {
  // A second request during the wait is dropped, so one figure cannot produce two NPCs.
  if (!initedDriverModel || leaving) return;
  leaving = true;
  startRoutine(OutOfVehicle(force, vg::Ref<HitEntity>(disturber), isReplaceOnRagdoll));
}

vg::Routine DummyDriver::OutOfVehicle(bool force, vg::Ref<HitEntity> disturber,
                                      bool isReplaceOnRagdoll) {
  driverOnVehicle = false;
  DrivableVehicle* vehicle = localDrivableVehicle.get();
  // With a CurrentDriver set, the vehicle's faction is left as it stands.
  if (vehicle && !vehicle->CurrentDriver)
    if (IVehicleStatus* status = vehicle->GetVehicleStatus())
      status->SetFaction(Faction::NoneFaction);
  BaseNPC* npc = TakeNpc();
  if (!npc) {
    // Nobody to step out: the figure just goes.
    DummyExitEvent();
    DummyExitEvent.clear();
    LeaveCar();
    ReturnFigure();
    co_return;
  }
  // The NPC can vanish during the wait below, so it is held by reference and fetched again
  // afterwards.
  vg::Ref<BaseNPC> npcRef(npc);
  HumanoidStatusNPC* status = initedStatusNpc.get();
  const bool dead = DriverDead;
  // A corpse takes no pedestrian slot.
  if (!dead) TakeSlot(*npc);
  npc->BecomeSmart(nullptr, true);
  // The body climbs (or falls) out of the seat in its own animation.
  if (auto* smart = dynamic_cast<SmartHumanoidController*>(npc->CurrentController()))
    if (SmartHumanoidAnimationController* anim = smart->AnimationController.get())
      anim->StartInCar(vehicle ? vehicle->GetVehicleType() : VehicleType::Car, force, dead);
  setBodyPhysics(npc->object(), false);
  if (vehicle) npc->transform().setParent(&vehicle->transform(), true);
  // Wounds taken in the seat carry over: with 40 left in the seat and an NPC maximum of 100, the
  // NPC steps out at 40 of 100.
  if (Game::Enemy::DriverStatus* seat = DriverStatus.get())
    status->Health.Setup(seat->Health.Current, status->Health.Max);
  // Force outranks death here, but death outranks force in the choice of wait below. A dead driver
  // pulled out by force therefore starts at point 2 and still waits CorpseFallAnimationLength.
  const int anchor = force ? 2 : dead ? 4 : 0;
  if (vehicle) {
    if (vg::SceneObject* exit = vehicle->EnterFromPosition(anchor)) {
      npc->transform().setPosition(exit->transform().position());
      npc->transform().setRotation(exit->transform().rotation());
    } else {
      npc->transform().setPosition(vehicle->DoorPoint(anchor));
    }
  }
  returnOrDestroy(initedDriverModel.get());
  initedDriverModel.reset();

  float wait = getOutAnimationLength;
  if (dead) {
    wait = CorpseFallAnimationLength;
  } else if (force) {
    VehicleSpecific* part = vehicle ? vehicle->SpecificTemplate() : nullptr;
    // The vehicle part's length wins over the figure's own, which serves only when there is no
    // part.
    wait = part ? part->forceGetOutAnimationLength : forceGetOutAnimationLength;
  }
  co_await vg::wait::seconds(wait);

  npc = npcRef.get();
  status = initedStatusNpc.get();
  // If the NPC is gone or inactive, only its own steps are skipped; the exit event and the
  // clean-up below still run.
  if (npc && status && npc->object().activeSelf()) {
    setBodyPhysics(npc->object(), true);
    npc->transform().setParent(nullptr, true);
    if (dead) {
      // The exception is caught so that a missing ragdoll cannot keep the exit from completing.
      try {
        status->ReplaceOnRagdoll(false);
      } catch (const HumanoidStatusNPC::RagdollNotInited& e) {
        vg::log::error(e.what(), &object());
      }
      // Behind a ragdoll that never wakes the body has no more use: back, as a death sends it.
      returnOrDestroy(&npc->object());
    } else {
      npc->QuietControllerType = BaseNPC::NPCControllerType::Pedestrian;
      npc->BecomeSmart(nullptr, true);
      if (isReplaceOnRagdoll) {
        try {
          status->ReplaceOnRagdoll(true, -npc->transform().forward() * DropForce);
        } catch (const HumanoidStatusNPC::RagdollNotInited& e) {
          vg::log::error(e.what(), &object());
        }
      } else {
        // Only the heading survives, so the NPC stands upright: angles of (12, 90, 5) become (0,
        // 90, 0).
        const vg::Vec3 e = npc->transform().eulerAngles();
        npc->transform().setEulerAngles({0.0f, e.y, 0.0f});
      }
      if (HitEntity* who = disturber.get()) {
        status->OnStatusAlarm(*who);
        npc->BecomeSmart(who, true);
        // Being alarmed by the disturber is not enough for a crime; it takes the player's faction
        // and a forced exit.
        if (who->Faction == Faction::Player && force)
          if (auto* police = IPoliceAttention::Current()) police->CommitedACrime();
      }
    }
  }
  DummyExitEvent();
  DummyExitEvent.clear();
  LeaveCar();
  // Must stay last: DeInitDriver stops this object's routines, this one among them, and the figure
  // then leaves for the pool.
  ReturnFigure();
}

// ---- thrown out ----------------------------------------------------------------------------

void DummyDriver::DropRagdollInWater(float waterDepth) {
  DropRagdoll(nullptr, vg::Vec3::zero(), false, true, waterDepth);
}

// Does its work in one call, with no animation or wait. If no NPC can be had, the figure still
// leaves and the exit event still fires.
void DummyDriver::DropRagdoll(HitEntity* disturber, vg::Vec3 direction, bool canWakeUp,
                              bool isOnWater, float waterHight) {
  vg::SceneObject* model = initedDriverModel.get();
  if (!model || leaving) return;
  leaving = true;
  driverOnVehicle = false;
  BaseNPC* npc = TakeNpc();
  if (npc) {
    HumanoidStatusNPC* status = initedStatusNpc.get();
    if (Game::Enemy::DriverStatus* seat = DriverStatus.get())
      status->Health.Setup(seat->Health.Current, status->Health.Max);
    npc->transform().setPosition(model->transform().position());
    npc->transform().setRotation(model->transform().rotation());
    // The seat's ideal pose is copied onto the NPC before the ragdoll replaces it, so the fall
    // begins from the sitting position.
    if (vg::SceneObject* skeleton = driverIdeal.get())
      if (vg::SceneObject* root = npc->RootModel ? npc->RootModel.get() : &npc->object())
        for (int i = 0; i < skeleton->transform().childCount(); ++i)
          if (const vg::Transform* child = skeleton->transform().child(i))
            if (vg::Transform* match = root->transform().find(child->object().name()))
              CopyTransformRecurse(*child, *match);
    npc->QuietControllerType = BaseNPC::NPCControllerType::Pedestrian;
    if (!DriverDead) TakeSlot(*npc);
    if (disturber) {
      status->OnStatusAlarm(*disturber);
      npc->BecomeSmart(disturber, true);
      if (disturber->Faction == Faction::Player)
        if (auto* police = IPoliceAttention::Current()) {
          // A victim who can wake counts as an attack on the seat; one who cannot counts as a
          // crime.
          if (canWakeUp) {
            if (Game::Enemy::DriverStatus* seat = DriverStatus.get())
              police->PlayerAttackHuman(*seat);
          } else {
            police->CommitedACrime();
          }
        }
    }
    status->IsInWater = isOnWater;
    status->LastWaterHeight = waterHight - WaterHeightOffset;
    try {
      status->ReplaceOnRagdoll(canWakeUp);
      if (vg::SceneObject* hips = status->GetRagdollHips())
        if (auto* rb = hips->getComponent<vg::Rigidbody>()) rb->addForce(direction * DropForce);
    } catch (const HumanoidStatusNPC::RagdollNotInited& e) {
      vg::log::error(e.what(), &object());
    }
    // A ragdoll that cannot wake never gives the body back: it goes now, as a death sends it.
    if (!canWakeUp) returnOrDestroy(&npc->object());
  }
  DummyExitEvent();
  DummyExitEvent.clear();
  LeaveCar();
  ReturnFigure();
}

// ---- death in the seat ------------------------------------------------------------------------

void DummyDriver::DriverDie() {
  // The vehicle reference is kept, so a later exit can still find the car and take the corpse
  // branch. The dead pose is applied only if the vehicle has a part.
  DrivableVehicle* vehicle = localDrivableVehicle.get();
  VehicleSpecific* part = vehicle ? vehicle->SpecificTemplate() : nullptr;
  if (part) PoseModel(part->SkeletonDead.get());
  DriverDead = true;
  tellAiDriver(vehicle, true);
  if (vehicle) vehicle->StopVehicle();
}

}  // namespace Game::Vehicle
