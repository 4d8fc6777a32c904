/*
 * Poses a two-bone arm towards a target and checks the geometry that results. Each test places the
 * target, runs one frame so the joint can solve, and then reads the bone transforms. The Arm
 * fixture has already run a frame with the arm straight, because the joint takes its bone lengths
 * then. The cases cover a target in reach, one too far away, a half blend and a target on the
 * shoulder itself.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "engine/core/Transform.h"
#include "engine/math/Quat.h"
#include "engine/testing/TestWorld.h"
#include "player/RealFixedJoint.h"

namespace {

// A straight arm hanging from the shoulder: upper arm 0.3 m, forearm 0.25 m,
// the joint posing it fully (Transition 1) with no rig offsets.
struct Arm {
  vg::TestWorld world;
  vg::SceneObject* root = nullptr;
  vg::SceneObject* upper = nullptr;
  vg::SceneObject* forearm = nullptr;
  vg::SceneObject* hand = nullptr;
  vg::SceneObject* target = nullptr;
  RealFixedJoint* joint = nullptr;

  Arm() {
    root = world.create("Root");
    upper = world.create("upper_arm.R", root);
    upper->transform().setLocalPosition({0.2f, 1.4f, 0.0f});
    forearm = world.create("forearm.R", upper);
    // A child's local offset is the length of the bone above it, so this 0.3 and the hand's 0.25
    // are the lengths the joint has to measure.
    forearm->transform().setLocalPosition({0.0f, -0.3f, 0.0f});
    hand = world.create("hand.R", forearm);
    hand->transform().setLocalPosition({0.0f, -0.25f, 0.0f});
    target = world.create("Target");
    joint = upper->addComponent<RealFixedJoint>();
    joint->Forearm = forearm;
    joint->Hand = hand;
    joint->Target = target;
    joint->RooTransform = root;
    joint->OfsetRotation = vg::Vec3::zero();
    joint->ForearmOfsetRotation = vg::Vec3::zero();
    joint->HandOfsetRotation = vg::Vec3::zero();
    joint->Transition = 1.0f;
    world.frames(1);  // start measures the arm
  }
  vg::Vec3 Shoulder() const { return upper->transform().position(); }
};

TEST(RealFixedJoint, HandReachesATargetWithinReach) {
  Arm arm;
  EXPECT_NEAR(arm.joint->UpperArmLength(), 0.3f, 1e-5f);
  EXPECT_NEAR(arm.joint->ForearmLength(), 0.25f, 1e-5f);
  const vg::Vec3 shoulder = arm.Shoulder();
  // The targets lie about 0.4, 0.335 and 0.316 from the shoulder, all between the 0.05 and 0.55
  // that bones of 0.3 and 0.25 can span.
  const vg::Vec3 targets[] = {shoulder + vg::Vec3{0.0f, 0.0f, 0.4f},
                              shoulder + vg::Vec3{0.25f, 0.1f, 0.2f},
                              shoulder + vg::Vec3{0.0f, -0.3f, 0.1f}};
  for (const vg::Vec3& t : targets) {
    arm.target->transform().setPosition(t);
    arm.world.frames(1);
    EXPECT_NEAR(vg::distance(arm.hand->transform().position(), t), 0.0f, 2e-3f);
    // The elbow stays one upper-arm length from the shoulder, so the hand gets there by rotation
    // and not by stretching a bone.
    EXPECT_NEAR(vg::distance(arm.forearm->transform().position(), shoulder), 0.3f, 1e-4f);
    EXPECT_EQ(arm.Shoulder(), shoulder);
  }
}

TEST(RealFixedJoint, OutOfReachBendsTheElbowAndPointsTheForearmAtTheTarget) {
  Arm arm;
  const vg::Vec3 shoulder = arm.Shoulder();
  const vg::Vec3 target = shoulder + vg::Vec3{0.0f, 0.0f, 3.0f};
  arm.target->transform().setPosition(target);
  arm.world.frames(1);
  const vg::Vec3 elbow = arm.forearm->transform().position();
  const vg::Vec3 hand = arm.hand->transform().position();
  // The upper arm leaves the line by the shoulder angle of a triangle with
  // the reach a + b - margin, so the elbow never locks straight.
  const float a = 0.3f, b = 0.25f, d = a + b - RealFixedJoint::ReachMargin;
  // This is the law of cosines, turned into degrees. Without the margin d would be 0.55, the
  // cosine 0.33 / 0.33 = 1 and the angle 0, which is a straight arm.
  const float shoulderAngle = std::acos((d * d + a * a - b * b) / (2.0f * d * a)) * 57.2957795f;
  EXPECT_NEAR(vg::angle(elbow - shoulder, target - shoulder), shoulderAngle, 0.05f);
  // The forearm aims from the bent elbow at the target itself, not along the line from the
  // shoulder.
  EXPECT_NEAR(vg::angle(hand - elbow, target - elbow), 0.0f, 0.05f);
  EXPECT_LT(vg::distance(hand, shoulder), a + b);
}

TEST(RealFixedJoint, HalfTransitionBlendsHalfWayAndTheRootIsRestored) {
  Arm arm;
  arm.joint->Transition = 0.5f;
  arm.root->transform().setRotation(vg::Quat::euler(0.0f, 30.0f, 0.0f));
  arm.joint->OfsetRotation = {0.0f, 30.0f, 0.0f};
  // Taken before the frame, as the pose from which both blends are measured.
  const vg::Quat animated = arm.upper->transform().rotation();
  arm.target->transform().setPosition(arm.Shoulder() + arm.root->transform().forward() * 0.4f);
  arm.world.frames(1);
  const float blended = vg::Quat::angle(animated, arm.upper->transform().rotation());
  arm.joint->Transition = 1.0f;
  // No animation rewrites the bones here, so the pose is put back by hand. Otherwise the full
  // blend would start from the half-blended arm and the two angles could not be compared.
  arm.upper->transform().setRotation(animated);
  arm.forearm->transform().setLocalRotation(vg::Quat::identity());
  arm.world.frames(1);
  const float full = vg::Quat::angle(animated, arm.upper->transform().rotation());
  // A full turn near zero would make the half-way check pass without any blending.
  EXPECT_GT(full, 10.0f);
  EXPECT_NEAR(blended, full / 2.0f, 0.5f);
  // The root has to end the frame at its own 30 degrees, whatever the offset of 30 did while
  // solving.
  EXPECT_LT(vg::Quat::angle(arm.root->transform().rotation(), vg::Quat::euler(0.0f, 30.0f, 0.0f)),
            1e-3f);
}

TEST(RealFixedJoint, AFrameWithoutAnArmTriangleIsSkipped) {
  Arm arm;
  // The root is turned and given an offset so that a skipped frame must also leave its rotation as
  // it was.
  const vg::Quat root = vg::Quat::euler(0.0f, 45.0f, 0.0f);
  arm.root->transform().setRotation(root);
  arm.joint->OfsetRotation = {0.0f, 45.0f, 0.0f};
  const vg::Quat upper = arm.upper->transform().rotation();
  const vg::Quat forearm = arm.forearm->transform().rotation();
  // On the shoulder the angle is not a number: the animated pose stays.
  arm.target->transform().setPosition(arm.Shoulder());
  arm.world.frames(1);
  EXPECT_LT(vg::Quat::angle(arm.upper->transform().rotation(), upper), 1e-3f);
  EXPECT_LT(vg::Quat::angle(arm.forearm->transform().rotation(), forearm), 1e-3f);
  EXPECT_LT(vg::Quat::angle(arm.root->transform().rotation(), root), 1e-3f);
  // A NaN rotation would spread down to the hand, the last bone of the chain, so its position is
  // tested too.
  const vg::Vec3 p = arm.hand->transform().position();
  EXPECT_FALSE(std::isnan(p.x) || std::isnan(p.y) || std::isnan(p.z));
}

}  // namespace
