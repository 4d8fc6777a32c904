#pragma once
// Holds the hero's left hand on the gun while he aims: in the animator's IK
// pass the left hand goes to leftIKHandTarget and the elbow toward
// leftIKHandHint. The gun's IKPointOnGun switches it on and moves the targets.
#include "engine/core/Component.h"
#include "engine/core/Object.h"

namespace vg {
class Animator;
}
class AnimationController;

class ShootinIKHandler : public vg::Component {
  VG_TYPE(ShootinIKHandler)
 public:
  float ikWeightHand = 1.0f;
  float ikWeightElbow = 1.0f;
  bool DoIKAnimation = false;
  vg::Ref<vg::SceneObject> leftIKHandTarget;
  vg::Ref<vg::SceneObject> leftIKHandHint;

  void awake() override;
  void onAnimatorIK(int layer) override;

 private:
  vg::Ref<vg::Animator> animator_;
  vg::Ref<AnimationController> controller_;
};
