/*
 * Drives an animator whose clips move the root at 2 units a second along z, one of them also
 * turning 90 degrees a second, and checks where the object ends up. The fixture adds clips, then
 * the controllers that name them, then the figure that uses a controller. Root motion is either
 * applied by the animator, only reported as a delta, or taken over by a component on the same
 * object. The last test builds a rig of its own and sets a hand goal from inside the IK callback.
 */
#include <gtest/gtest.h>

#include "AnimTestUtil.h"
#include "engine/anim/HumanRig.h"
#include "engine/core/Reflect.h"
#include "engine/core/Time.h"
#include "engine/math/Mathf.h"

using namespace vg;

namespace {

// Takes the root motion over, at half the distance.
class HalfMover : public Component {
  VG_TYPE(HalfMover)
 public:
  void onAnimatorMove() override {
    auto* a = getComponent<Animator>();
    // Only position is written here. The delta rotation is left unused, so the object keeps its
    // heading although the clip turns.
    transform().setPosition(transform().position() + a->deltaPosition() * 0.5f);
    ++calls;
  }
  int calls = 0;
};

class IkUser : public Component {
  VG_TYPE(IkUser)
 public:
  void onAnimatorIK(int layer) override {
    layers.push_back(layer);
    // The goal and its weight are set inside the callback, on the animator of the same object. The
    // layer index is recorded first so a test can count the passes.
    auto* a = getComponent<Animator>();
    a->setIKPosition(AvatarIKGoal::RightHand, target);
    a->setIKPositionWeight(AvatarIKGoal::RightHand, 1.0f);
  }
  Vec3 target;
  std::vector<int> layers;
};

}  // namespace

void HalfMover::describe(TypeBuilder<HalfMover>&) {}
VG_REGISTER(HalfMover, "TestHalfMover")
void IkUser::describe(TypeBuilder<IkUser>&) {}
VG_REGISTER(IkUser, "TestIkUser")

namespace {

class RootMotionTest : public ::testing::Test {
 protected:
  void SetUp() override {
    animtest::addClip(world, "Stride", 1.0f, true,
                      R"("rootMotion": {"velocity": [0, 0, 2], "angularVelocity": [0, 90, 0]})");
    animtest::addClip(world, "Straight", 1.0f, true, R"("rootMotion": {"velocity": [0, 0, 2]})");
    animtest::assets(world).addController(
        "Rm", R"({"layers": [{"name": "L", "states": [{"name": "S", "clip": "Stride"}]}]})");
    animtest::assets(world).addController(
        "RmStraight",
        R"({"layers": [{"name": "L", "states": [{"name": "S", "clip": "Straight"}]}]})");
    anim = animtest::figure(world, "Rm");
  }
  TestWorld world;
  Animator* anim = nullptr;
};

TEST_F(RootMotionTest, AppliedRootMotionMovesAndTurnsTheObject) {
  anim->ApplyRootMotion = true;
  anim->advance(0.5f);
  Vec3 p = anim->transform().position();
  EXPECT_NEAR(p.z, 1.0f, 1e-4f);
  // Half a second at 90 degrees a second gives 45 degrees. The angular velocity below is checked
  // in radians, hence the conversion.
  EXPECT_NEAR(anim->transform().eulerAngles().y, 45.0f, 1e-2f);
  EXPECT_NEAR(anim->velocity().z, 2.0f, 1e-4f);
  EXPECT_NEAR(anim->angularVelocity().y, 90.0f * math::deg2rad, 1e-3f);
  // The next step goes along the new heading.
  anim->advance(0.5f);
  // At a heading of 45 degrees or more, a step of about 1 unit has an x share near 0.7. Movement
  // along world z would leave x at 0.
  EXPECT_GT(anim->transform().position().x, 0.3f);
}

TEST_F(RootMotionTest, WithoutApplyOnlyTheDeltaIsReported) {
  anim->advance(0.25f);
  EXPECT_EQ(anim->transform().position(), Vec3::zero());
  // 0.25 s at 2 units a second.
  EXPECT_NEAR(anim->deltaPosition().z, 0.5f, 1e-4f);
}

TEST_F(RootMotionTest, AComponentAnsweringOnAnimatorMoveTakesItOver) {
  anim->ApplyRootMotion = true;
  auto* mover = anim->object().addComponent<HalfMover>();
  anim->advance(0.5f);
  EXPECT_EQ(mover->calls, 1);
  // The full step would be 1.0. Exactly 0.5 shows that the animator did not add its own motion on
  // top of the mover's.
  EXPECT_NEAR(anim->transform().position().z, 0.5f, 1e-4f);
  EXPECT_NEAR(anim->transform().eulerAngles().y, 0.0f, 1e-3f) << "the mover did not turn";
}

TEST_F(RootMotionTest, UpdateModesPickTheirClock) {
  // The clip without a turn keeps the path on the z axis, so z alone measures speed times elapsed
  // time.
  anim->setController("RmStraight");
  anim->ApplyRootMotion = true;
  Time::setTimeScale(0.5f);
  world.frames(10, 0.1f);  // 0.5 s of game time
  float scaled = anim->transform().position().z;
  EXPECT_NEAR(scaled, 1.0f, 1e-3f);

  // Back to the origin before each mode, so each distance counts only that mode's clock.
  anim->transform().setPositionAndRotation(Vec3::zero(), Quat::identity());
  anim->UpdateMode = AnimatorUpdateMode::UnscaledTime;
  world.frames(10, 0.1f);
  EXPECT_NEAR(anim->transform().position().z, 2.0f, 1e-3f) << "1 s of real time";

  anim->transform().setPositionAndRotation(Vec3::zero(), Quat::identity());
  anim->UpdateMode = AnimatorUpdateMode::AnimatePhysics;
  world.fixedSteps(5);
  EXPECT_NEAR(anim->transform().position().z, 2.0f * 5 * Time::fixedDeltaTime(), 1e-3f);
  // The scale goes through a static call, so it is put back to normal speed before the test ends.
  Time::setTimeScale(1.0f);
}

TEST(AnimatorIkTest, HandGoalReachesATargetWithinArmLength) {
  TestWorld world;
  SceneObject* fig = world.create("Fig");
  HumanRig::build(*fig, false);
  animtest::addClip(world, "Hold", 1.0f, true);
  animtest::assets(world).addController(
      "Ik",
      R"({"layers": [{"name": "L", "ikPass": true, "states": [{"name": "S", "clip": "Hold"}]}]})");
  auto* a = fig->addComponent<Animator>();
  a->setController("Ik");
  auto* user = fig->addComponent<IkUser>();
  Transform* shoulder = a->getBoneTransform(HumanBone::RightUpperArm);
  ASSERT_NE(shoulder, nullptr);
  // The offset is about 0.42 long: the root of 0.04 + 0.01 + 0.1225.
  user->target = shoulder->position() + Vec3{0.2f, -0.1f, 0.35f};
  a->advance(0.1f);
  // One layer with an IK pass and one advance make one callback. The assertion stops the test
  // before layers[0] is read from an empty list.
  ASSERT_EQ(user->layers.size(), 1u);
  EXPECT_EQ(user->layers[0], 0);
  Vec3 hand = a->getBoneTransform(HumanBone::RightHand)->position();
  EXPECT_LT((hand - user->target).length(), 1e-3f);
}

}  // namespace
