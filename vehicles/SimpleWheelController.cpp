/*
 * Places a wheel's model on its collider's pose each frame and lets the collider's radius grow in
 * the air and shrink on the ground. awake records the starting radius that the later steps use as
 * their lower limit.
 */
#include "vehicles/SimpleWheelController.h"

#include <algorithm>

#include "engine/core/Reflect.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Time.h"
#include "engine/physics/WheelCollider.h"

namespace Game::Vehicle {

void SimpleWheelController::describe(vg::TypeBuilder<SimpleWheelController>& b) {
  b.field("Wheel", &SimpleWheelController::Wheel)
      .field("WheelModel", &SimpleWheelController::WheelModel)
      .field("WheelPoint", &SimpleWheelController::WheelPoint)
      .field("IsBikeWheel", &SimpleWheelController::IsBikeWheel);
}
VG_REGISTER(SimpleWheelController, "SimpleWheelController")

void SimpleWheelController::awake() {
  if (!Wheel) Wheel = getComponent<vg::WheelCollider>();
  if (!WheelModel && transform().childCount() > 0) WheelModel = &transform().child(0)->object();
  // Without a collider the start radius stays 0, which SlowUpdate and ResetWheelCollider take as a
  // sign to do nothing.
  if (vg::WheelCollider* w = Wheel.get()) {
    startWheelRadius = w->radius;
    maxWheelRadius = MaxRadiusFactor * startWheelRadius;
  }
  slowProc = std::make_unique<SlowUpdateProc>([this] { SlowUpdate(); }, SlowUpdateTime);
}

void SimpleWheelController::update() {
  vg::WheelCollider* w = Wheel.get();
  if (!w) return;
  if (vg::SceneObject* model = WheelModel.get()) {
    vg::Vec3 pos;
    vg::Quat rot;
    w->getWorldPose(pos, rot);
    if (IsBikeWheel && WheelPoint) {
      vg::Vec3 p = WheelPoint->transform().position();
      // A bike wheel takes only its height from the collider; x and z come from WheelPoint.
      p.y = pos.y;
      pos = p;
    }
    model->transform().setPositionAndRotation(pos, rot);
  }
  // Set before the timer is advanced, since SlowUpdate reads it.
  pendingDelta = vg::Time::deltaTime();
  if (slowProc) slowProc->ProceedOnFixedUpdate();
}

void SimpleWheelController::SlowUpdate() {
  vg::WheelCollider* w = Wheel.get();
  if (!w || startWheelRadius <= 0.0f) return;
  // Shrinks twice as fast as it grows. From 0.5 with a delta of 0.02, it goes to 0.46 on the
  // ground or 0.52 in the air, within the two limits.
  const float r = w->isGrounded() ? std::max(startWheelRadius, w->radius - 2.0f * pendingDelta)
                                  : std::min(maxWheelRadius, w->radius + pendingDelta);
  if (r != w->radius) w->setRadius(r);
}

void SimpleWheelController::ResetWheelCollider() {
  if (vg::WheelCollider* w = Wheel.get(); w && startWheelRadius > 0.0f) w->setRadius(startWheelRadius);
}

}  // namespace Game::Vehicle
