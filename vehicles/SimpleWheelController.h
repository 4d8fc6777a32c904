#pragma once
// Keeps a wheel's model on its collider's pose; a wheel in the air reaches a
// little further down (up to 1.5 times its radius) and shrinks back on the ground.
#include <memory>

#include "core/SlowUpdateProc.h"
#include "engine/core/Component.h"
#include "engine/core/Object.h"

namespace vg {
class WheelCollider;
}

namespace Game::Vehicle {

class SimpleWheelController : public vg::Component {
  VG_TYPE(SimpleWheelController)
 public:
  static constexpr float SlowUpdateTime = 0.1f;
  static constexpr float MaxRadiusFactor = 1.5f;

  vg::Ref<vg::WheelCollider> Wheel;       // the one on this object when empty
  vg::Ref<vg::SceneObject> WheelModel;    // the first child when empty
  vg::Ref<vg::SceneObject> WheelPoint;
  bool IsBikeWheel = false;

  void awake() override;
  void update() override;
  void ResetWheelCollider();
  float StartRadius() const { return startWheelRadius; }

 private:
  void SlowUpdate();

  float startWheelRadius = 0.0f;
  float maxWheelRadius = 0.0f;
  float pendingDelta = 0.0f;
  std::unique_ptr<SlowUpdateProc> slowProc;
};

}  // namespace Game::Vehicle
