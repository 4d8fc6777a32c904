/*
 * Sheds a wreck's wheels with an impulse to each side and later rebuilds the wreck for its next
 * use. Init records the wheels' local poses once and then detaches them; DeInit reads those
 * records to put them back, so each Init needs a DeInit before the next one.
 */
#include "vehicles/DestroyedCar.h"

#include "core/PoolManager.h"
#include "engine/core/Engine.h"
#include "engine/core/Reflect.h"
#include "engine/core/SceneObject.h"
#include "engine/physics/Rigidbody.h"

namespace Game::Vehicle {

void DestroyedCar::describe(vg::TypeBuilder<DestroyedCar>& b) {
  b.field("LeftWheels", &DestroyedCar::LeftWheels)
      .field("RightWheels", &DestroyedCar::RightWheels)
      .field("WheelPushStrength", &DestroyedCar::WheelPushStrength);
  // invoke and cancelInvoke find the method by this name, so the strings must match.
  b.method("DeInit", &DestroyedCar::DeInit);
}
VG_REGISTER(DestroyedCar, "DestroyedCar")

void DestroyedCar::Init() {
  // Recording has to come before the shedding, while the wheels still hang at their built-in
  // places.
  if (!recorded) {
    recorded = true;
    auto record = [this](const std::vector<vg::Ref<vg::Rigidbody>>& wheels) {
      for (const auto& w : wheels)
        if (vg::Rigidbody* rb = w.get())
          started.push_back(
              {&rb->object(), rb->transform().localPosition(), rb->transform().localRotation()});
    };
    record(LeftWheels);
    record(RightWheels);
  }
  const vg::Vec3 right = transform().right();
  auto shed = [](const std::vector<vg::Ref<vg::Rigidbody>>& wheels, vg::Vec3 push) {
    for (const auto& w : wheels)
      if (vg::Rigidbody* rb = w.get()) {
        // The wheel keeps its world pose while detached, so it flies off from where it was
        // mounted.
        rb->transform().setParent(nullptr, true);
        rb->addForce(push, vg::ForceMode::Impulse);
      }
  };
  shed(LeftWheels, -right * WheelPushStrength);
  shed(RightWheels, right * WheelPushStrength);
}

void DestroyedCar::DeInitWithDelay(float delay) {
  // A delayed call, not a routine: a wreck's every use allocates nothing.
  cancelInvoke("DeInit");
  invoke("DeInit", delay);
}

void DestroyedCar::DeInit() {
  // Drops a pending delayed call, which could otherwise end the wreck's next use early.
  cancelInvoke("DeInit");
  for (const StartedTranform& s : started)
    if (vg::SceneObject* wheel = s.Object.get()) {
      // The parent comes first, as the recorded pose is relative to it.
      wheel->transform().setParent(&transform(), false);
      wheel->transform().setLocalPosition(s.LocalPosition);
      wheel->transform().setLocalRotation(s.LocalRotation);
      if (auto* rb = wheel->getComponent<vg::Rigidbody>()) {
        // Without this the wheel would carry its old flight into the next use.
        rb->setVelocity(vg::Vec3::zero());
        rb->setAngularVelocity(vg::Vec3::zero());
      }
    }
  if (PoolManager::Exists() && PoolManager::Instance().ReturnToPool(&object())) return;
  vg::engine().destroy(&object());
}

}  // namespace Game::Vehicle
