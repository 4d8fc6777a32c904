/*
 * Poses a two-bone arm toward a target once per frame, after the animation. start() measures both
 * bone lengths and creates two helper objects in the scene; lateUpdate() borrows their axes to
 * work out the bend, and onDestroy() removes them. Each frame the arm is first posed at full
 * strength from its current bone positions, then blended back over the saved animated rotations,
 * and last given the fixed offsets. The root, when there is one, is turned for the length of the
 * calculation only.
 */
#include "player/RealFixedJoint.h"

#include <cmath>

#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/core/Reflect.h"
#include "engine/core/Scene.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Transform.h"
#include "engine/math/Mathf.h"
#include "engine/math/Quat.h"

void RealFixedJoint::describe(vg::TypeBuilder<RealFixedJoint>& b) {
  b.field("Debug", &RealFixedJoint::Debug)
      .field("Forearm", &RealFixedJoint::Forearm)
      .field("Hand", &RealFixedJoint::Hand)
      .field("Target", &RealFixedJoint::Target)
      .field("RooTransform", &RealFixedJoint::RooTransform)
      .field("OfsetRotation", &RealFixedJoint::OfsetRotation)
      .field("ForearmOfsetRotation", &RealFixedJoint::ForearmOfsetRotation)
      .field("HandOfsetRotation", &RealFixedJoint::HandOfsetRotation)
      .field("Transition", &RealFixedJoint::Transition)
      .field("elbowAngle", &RealFixedJoint::elbowAngle);
  // After other late work (camera placement excepted), so the animated pose is final.
  b.executionOrder(900);
}
VG_REGISTER(RealFixedJoint, "RealFixedJoint")

void RealFixedJoint::MeasureArm() {
  // Without both bones the lengths stay 0, and the triangle in lateUpdate() then gives NaN and no
  // pose. The lengths are world distances taken once from start(), so a later change of scale does
  // not reach them.
  if (!Forearm || !Hand) return;
  upperLength_ = vg::distance(transform().position(), Forearm->transform().position());
  forearmLength_ = vg::distance(Forearm->transform().position(), Hand->transform().position());
}

void RealFixedJoint::start() {
  vg::Scene* scene = object().scene();
  jointStart_ = scene->createObject("JointStart");
  jointEnd_ = scene->createObject("JointEnd");
  MeasureArm();
}

void RealFixedJoint::onDestroy() {
  // During shutdown the engine may already be gone, and there is nothing left to ask for the
  // destruction.
  if (!vg::Engine::hasCurrent()) return;
  if (jointStart_) vg::engine().destroy(jointStart_.get());
  if (jointEnd_) vg::engine().destroy(jointEnd_.get());
}

void RealFixedJoint::lateUpdate() {
  if (!Forearm || !Hand || !Target || !jointStart_ || !jointEnd_) return;
  vg::Transform& upper = transform();
  vg::Transform& forearm = Forearm->transform();
  vg::Transform& hand = Hand->transform();
  vg::Transform* root = RooTransform ? &RooTransform->transform() : nullptr;

  const vg::Quat rootRotation = root ? root->rotation() : vg::Quat::identity();
  // The bone positions below are read after this turn, so the order matters. From here on each way
  // out has to call restoreRoot(), or the root keeps the temporary rotation.
  if (root) root->setRotation(vg::Quat::euler(OfsetRotation));
  const auto restoreRoot = [&] {
    if (root) root->setRotation(rootRotation);
  };

  const vg::Vec3 shoulder = upper.position();
  const vg::Vec3 target = Target->transform().position();
  const float a = upperLength_;
  const float b = forearmLength_;
  const float d = std::min(vg::distance(shoulder, target), a + b - ReachMargin);
  // Law of cosines for the angle at the shoulder. With a = b = 0.3 and the target 0.4 away, d is
  // 0.4 and the cosine 0.16 / 0.24, about 48 degrees; with the target 2 away, d is cut to 0.5 and
  // the angle is about 34.
  const float angle = std::acos((d * d + a * a - b * b) / (2.0f * d * a)) * vg::math::rad2deg;
  // A target too near for the two lengths makes no triangle: a = 0.4, b = 0.3, d = 0.05 gives a
  // cosine of about 1.8, and acos returns NaN. The animated pose is then left as it is.
  if (std::isnan(angle)) {
    if (Debug) vg::log::warning("RealFixedJoint: no arm pose this frame", &object());
    restoreRoot();
    return;
  }

  // Saved before the first bone is turned, as the blend at the end starts from these.
  const vg::Quat animatedUpper = upper.rotation();
  const vg::Quat animatedForearm = forearm.rotation();
  const vg::Vec3 toTarget = (target - shoulder).normalized();

  // Upper arm along the line to the target, then bent up out of it by the shoulder angle.
  vg::Transform& start = jointStart_->transform();
  start.setPosition(shoulder);
  start.setRotation(vg::Quat::lookRotation(toTarget, root ? root->up() : vg::Vec3::up()));
  const vg::Vec3 upperDir = vg::Quat::angleAxis(-angle, start.right()) * toTarget;
  const vg::Vec3 currentUpperDir = (forearm.position() - shoulder).normalized();
  // The shortest turn from the bone's present direction to the wanted one, applied in world space
  // on top of its rotation. That is why no bone axis has to be known.
  upper.setRotation(vg::Quat::fromToRotation(currentUpperDir, upperDir) * upper.rotation());

  // Forearm from the elbow onto the target.
  vg::Transform& end = jointEnd_->transform();
  // Read again after the upper arm has turned, because the elbow moves with it.
  end.setPosition(forearm.position());
  end.lookAt(target, start.up());
  const vg::Vec3 currentForeDir = (hand.position() - forearm.position()).normalized();
  forearm.setRotation(vg::Quat::fromToRotation(currentForeDir, end.forward()) * forearm.rotation());

  // Roll of the whole arm about the shoulder-to-target line.
  if (elbowAngle != 0.0f) upper.rotateAround(shoulder, toTarget, elbowAngle);

  const float weight = vg::math::clamp01(Transition);
  // Has to be read before the upper arm is blended, since turning a parent bone carries the
  // forearm along and would spoil the posed rotation.
  const vg::Quat posedForearm = forearm.rotation();
  upper.setRotation(vg::Quat::slerp(animatedUpper, upper.rotation(), weight));
  forearm.setRotation(vg::Quat::slerp(animatedForearm, posedForearm, weight));
  // Multiplied on the right, so the offsets turn about the bone's own axes. They come after the
  // blend and are not scaled by Transition.
  forearm.setRotation(forearm.rotation() * vg::Quat::euler(ForearmOfsetRotation));
  hand.setRotation(hand.rotation() * vg::Quat::euler(HandOfsetRotation));
  restoreRoot();
}
