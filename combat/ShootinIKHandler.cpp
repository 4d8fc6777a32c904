/*
 * Looks up the animator on its own object and an AnimationController among the parents once, at
 * awake. Each IK pass then reads the current world placement of the target and hint objects, so
 * moving those objects is enough to move the hand.
 */
#include "combat/ShootinIKHandler.h"

#include "engine/anim/Animator.h"
#include "engine/core/Reflect.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Transform.h"
#include "player/AnimationController.h"

void ShootinIKHandler::describe(vg::TypeBuilder<ShootinIKHandler>& b) {
  b.field("ikWeightHand", &ShootinIKHandler::ikWeightHand)
      .field("ikWeightElbow", &ShootinIKHandler::ikWeightElbow)
      .field("DoIKAnimation", &ShootinIKHandler::DoIKAnimation)
      .field("leftIKHandTarget", &ShootinIKHandler::leftIKHandTarget)
      .field("leftIKHandHint", &ShootinIKHandler::leftIKHandHint);
}
VG_REGISTER(ShootinIKHandler, "ShootinIKHandler")

void ShootinIKHandler::awake() {
  animator_ = object().getComponent<vg::Animator>();
  controller_ = object().getComponentInParent<AnimationController>();
}

void ShootinIKHandler::onAnimatorIK(int) {
  vg::Animator* animator = animator_.get();
  AnimationController* controller = controller_.get();
  // Returning here makes no IK call at all, so weights are not written as zero either.
  if (!DoIKAnimation || !animator || !controller || !controller->IsAming()) return;
  if (vg::SceneObject* target = leftIKHandTarget.get()) {
    // Position and rotation share ikWeightHand, so the grip blends as one.
    animator->setIKPosition(vg::AvatarIKGoal::LeftHand, target->transform().position());
    animator->setIKPositionWeight(vg::AvatarIKGoal::LeftHand, ikWeightHand);
    animator->setIKRotation(vg::AvatarIKGoal::LeftHand, target->transform().rotation());
    animator->setIKRotationWeight(vg::AvatarIKGoal::LeftHand, ikWeightHand);
  }
  // The hint is handled apart from the target: either reference may be unset and the other still
  // works.
  if (vg::SceneObject* hint = leftIKHandHint.get()) {
    animator->setIKHintPosition(vg::AvatarIKHint::LeftElbow, hint->transform().position());
    animator->setIKHintPositionWeight(vg::AvatarIKHint::LeftElbow, ikWeightElbow);
  }
}
