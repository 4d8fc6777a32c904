/*
 * Reads ground contact and roll from the wheel colliders, and lends the car a pooled door part
 * while someone gets in or out. OpenVehicleDoor hides SimpleModel, attaches the part and starts
 * DoorRoutine, which frees the lock halfway and hands the part back at the end. The pool's
 * before-return event clears the lock and shows the simple model again unless a controller is in
 * place. Drive and DeInit return the part before the base class does its own work.
 */
#include "vehicles/DrivableCar.h"

#include "core/PoolManager.h"
#include "engine/anim/Animator.h"
#include "engine/core/Log.h"
#include "engine/core/Reflect.h"
#include "engine/core/SceneObject.h"
#include "engine/physics/Rigidbody.h"
#include "engine/physics/WheelCollider.h"
#include "vehicles/CarSpecific.h"
#include "vehicles/SteeringWheels.h"
#include "vehicles/VehicleController.h"

namespace Game::Vehicle {

void DrivableCar::describe(vg::TypeBuilder<DrivableCar>& b) {
  b.inherit<DrivableVehicle>();
  b.field("HasEnterAnim", &DrivableCar::HasEnterAnim).field("HasExitAnim", &DrivableCar::HasExitAnim);
}
VG_REGISTER(DrivableCar, "DrivableCar")

void DrivableCar::OnCreate() {
  // The check must stand before the base call, which sets created itself; after it, the wheels
  // would not be collected.
  if (created) return;
  DrivableVehicle::OnCreate();
  steeringWheels = getComponent<SteeringWheels>();
  if (!steeringWheels) vg::log::warning(object().name() + ": Drivable car without steeringWheels", &object());
  wheels = object().getComponentsInChildren<vg::WheelCollider>(true);
  if (wheels.empty()) vg::log::error(object().name() + ": Drivable car without wheels", &object());
}

void DrivableCar::DeInit() {
  ReturnDoorPart();
  DrivableVehicle::DeInit();
}

bool DrivableCar::IsAbleToEnter() {
  return DrivableVehicle::IsAbleToEnter() && !whileDoorOpenLock && !DeepInWater;
}

void DrivableCar::Drive(Player* driver) {
  ReturnDoorPart();
  DrivableVehicle::Drive(driver);
}

void DrivableCar::CheckLocationOnGround() {
  bool grounded = false;
  for (vg::WheelCollider* w : wheels)
    if (w->isGrounded()) {
      grounded = true;
      break;
    }
  // One wheel on the ground is enough.
  OnGround = grounded;
}

// Sums, over the wheels, the spring travel as a share of suspensionDistance times the sideways
// lever from wheel to pivot. With wheels 0.8 to each side, a left share of 0.5 and a right one of
// 0.2 give 0.5 * 0.8 - 0.2 * 0.8 = 0.24; equal shares cancel to 0.
float DrivableCar::StabilizationSum() const {
  vg::Vec3 pivot = transform().position();
  if (vg::SceneObject* com = VehiclePoints.CenterOfMass.get()) pivot = com->transform().position();
  const vg::Vec3 right = transform().right();
  float sum = 0.0f;
  for (vg::WheelCollider* w : wheels) {
    // A wheel with no travel tells nothing about the roll.
    if (!(w->suspensionDistance > 0.0f) || !w->object().activeInHierarchy()) continue;
    vg::Vec3 pos;
    vg::Quat rot;
    w->getWorldPose(pos, rot);
    const vg::Vec3 at = w->transform().position();
    sum += vg::distance(pos, at) / w->suspensionDistance * vg::dot(pivot - at, right);
  }
  return sum;
}

void DrivableCar::ApplyStabilization(float force) {
  // In the air the springs say nothing about the road, so no torque is given.
  if (!OnGround) return;
  vg::Rigidbody* body = MainRigidbody();
  if (!body) return;
  const float sum = StabilizationSum();
  if (sum != 0.0f) body->addRelativeTorque({0.0f, 0.0f, sum * force});
}

void DrivableCar::ReturnDoorPart() {
  if (VehicleSpecific* part = vehicleSpecific.get()) {
    // Cleared before the pool call, so the before-return event finds no part held and goes on to
    // restore the simple model.
    vehicleSpecific.reset();
    whileDoorOpenLock = false;
    if (PoolManager::Exists()) PoolManager::Instance().ReturnToPool(part);
  }
}

void DrivableCar::OpenVehicleDoor(VehicleDoor door, bool isGettingIn) {
  // One part at a time, and none while a controller is attached.
  if (controller || vehicleSpecific || VehicleSpecificPrefab.empty() || !PoolManager::Exists()) return;
  vg::SceneObject* prefab = VehicleSpecificPrefab.get();
  if (!prefab) return;
  vg::SceneObject* taken = PoolManager::Instance().GetFromPool(*prefab);
  if (!taken) return;
  auto* part = taken->getComponent<VehicleSpecific>();
  if (!part) {
    // An object without the wanted component goes straight back, or it would be lost to the pool.
    PoolManager::Instance().ReturnToPool(taken);
    return;
  }
  vehicleSpecific = part;
  whileDoorOpenLock = true;
  vg::Ref<DrivableCar> self(this);
  PoolManager::Instance().AddBeforeReturnEvent(taken, {this, [self](vg::SceneObject& returned) {
                                                         DrivableCar* car = self.get();
                                                         if (!car) return;
                                                         // An event for some other object than the part now
                                                         // held must not unlock the door or drop that part.
                                                         if (car->vehicleSpecific.get() &&
                                                             &car->vehicleSpecific->object() != &returned)
                                                           return;
                                                         car->whileDoorOpenLock = false;
                                                         car->vehicleSpecific.reset();
                                                         if (!car->controller)
                                                           if (vg::SceneObject* m = car->SimpleModel.get())
                                                             m->setActive(true);
                                                       }});
  if (vg::SceneObject* m = SimpleModel.get()) m->setActive(false);
  vg::Transform* parent = MainRigidbody() ? &MainRigidbody()->transform() : &transform();
  taken->transform().setParent(parent, false);
  taken->transform().setLocalPosition(vg::Vec3::zero());
  taken->transform().setLocalRotation(vg::Quat::identity());
  // Stands for parts that are no CarSpecific and so bring no animation time of their own.
  float delay = 1.0f;
  if (auto* car = dynamic_cast<CarSpecific*>(part)) {
    // The pooled part may last have served a car of another colour.
    car->PaintFor(*this);
    if (vg::Animator* a = car->CarAnimator.get()) {
      a->setBool(CarSpecific::EnterInCarAnimatorBool, isGettingIn);
      a->setTrigger(door == VehicleDoor::RightDoor ? CarSpecific::RightDoorOpenTrigger
                                                    : CarSpecific::LeftDoorOpenTrigger);
    }
    delay = car->GetOutAnimationTime;
  }
  startRoutine(DoorRoutine(delay));
}

// With a delay of 1 second the lock opens after 0.5 and the part leaves after 1.0. Both steps
// compare against the part held at the start, since Drive or DeInit may have returned it during a
// wait and another door opening may have brought a new one.
vg::Routine DrivableCar::DoorRoutine(float delay) {
  vg::Ref<VehicleSpecific> part = vehicleSpecific;
  co_await vg::wait::seconds(delay * 0.5f);
  if (vehicleSpecific.get() == part.get()) whileDoorOpenLock = false;
  co_await vg::wait::seconds(delay * 0.5f);
  if (VehicleSpecific* p = part.get(); p && vehicleSpecific.get() == p) ReturnDoorPart();
}

}  // namespace Game::Vehicle
