/*
 * Tests the hero's movement controller on a real physics body with a rig, an animator and a ground
 * sensor. HeroBody builds the scene, and HeroTestDriver hands one Input to Move on every physics
 * step. Most tests settle the body first, change the driver's input, step the world and then read
 * the state, velocity, capsule or animator. Some call Move directly, to see the effect of one call
 * before physics adds to it. The time scale is shared by everything on the clock, so a test that
 * changes it sets it back to 1.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <limits>
#include <string>
#include <vector>

#include "engine/anim/Animator.h"
#include "engine/anim/HumanRig.h"
#include "engine/core/Component.h"
#include "engine/core/Reflect.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/math/Mathf.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/CapsuleCollider.h"
#include "engine/physics/Rigidbody.h"
#include "engine/testing/TestWorld.h"
#include "player/AnimationController.h"
#include "player/SurfaceSensor.h"

namespace {

// Hands one input record to the body every physics step, as the hero does.
class HeroTestDriver : public vg::Component {
  VG_TYPE(HeroTestDriver)
 public:
  AnimationController* controller = nullptr;
  AnimationController::Input input;
  bool jumpOnce = false;  // a jump request for the next step only

  void fixedUpdate() override {
    // Without a controller the driver idles, which lets a test hold an animator state by hand.
    if (!controller) return;
    // Works on a copy, so a single jump does not stay set in the lasting input.
    AnimationController::Input in = input;
    in.jump = in.jump || jumpOnce;
    jumpOnce = false;
    controller->Move(in);
  }
};

}  // namespace

// No field is reflected; the tests set them directly.
void HeroTestDriver::describe(vg::TypeBuilder<HeroTestDriver>&) {}
VG_REGISTER(HeroTestDriver, "Tests.HeroTestDriver")

namespace {

// A body on flat ground: capsule, rigid body, the hero controller on a
// humanoid rig and a ground sensor at the feet.
struct HeroBody {
  // The world owns everything the pointers below refer to, so they are valid for as long as this
  // struct lives.
  vg::TestWorld world{vg::TestWorld::shippedConfig(VIGIL_RESOURCE_DIR)};
  vg::SceneObject* hero = nullptr;
  vg::Rigidbody* body = nullptr;
  vg::CapsuleCollider* capsule = nullptr;
  vg::Animator* animator = nullptr;
  AnimationController* controller = nullptr;
  HeroTestDriver* driver = nullptr;

  explicit HeroBody(vg::Vec3 start = vg::Vec3::zero(), bool withCapsule = true) {
    // The centre lies at -0.5 and the box is 1 high, so its top is at y = 0, the height of the
    // feet.
    Box("Ground", {0, -0.5f, 0}, {200, 1, 200});
    hero = world.create("Hero");
    hero->transform().setPosition(start);
    vg::HumanRig::build(*hero, false);
    body = hero->addComponent<vg::Rigidbody>();
    body->setMass(70.0f);
    body->setFreezeRotation(true);
    if (withCapsule) {
      capsule = hero->addComponent<vg::CapsuleCollider>();
      capsule->setRadius(0.3f);
      capsule->setHeight(1.8f);
    } else {
      // Takes up the same space as the capsule: 0.6 is twice the radius of 0.3.
      hero->addComponent<vg::BoxCollider>()->size = {0.6f, 1.8f, 0.6f};
    }
    animator = hero->addComponent<vg::Animator>();
    animator->setController("Hero");
    auto* feet = world.create("GroundSensor", hero);
    feet->transform().setLocalPosition({0, 0.1f, 0});
    // The ray starts 0.1 m above the feet and is 0.3 m long, so it reaches 0.2 m below them.
    feet->addComponent<SurfaceSensor>()->CheckingRayLenght = 0.3f;  // ground within 0.2 m
    controller = hero->addComponent<AnimationController>();
    // Comes after the collider, the animator and the sensor, so they are in place when the
    // controller sets itself up, and before the driver, which calls Move from its first step on.
    controller->Initialization();
    driver = hero->addComponent<HeroTestDriver>();
    driver->controller = controller;
    driver->input.lookPos = {0, 1.5f, 1000};  // far ahead: no turning toward the look point
  }

  // The size is the full extent: a ceiling centred at 2.1 and 0.2 high spans 2.0 to 2.2. Having no
  // rigid body, the box stays put.
  vg::SceneObject* Box(const char* name, vg::Vec3 center, vg::Vec3 size) {
    auto* o = world.create(name);
    o->transform().setPosition(center);
    o->addComponent<vg::BoxCollider>()->size = size;
    return o;
  }

  // Runs until the body stands on the ground at rest; false when it never does.
  bool Settle(float maxSeconds = 3.0f) {
    for (float t = 0; t < maxSeconds; t += 0.1f) {
      world.seconds(0.1f);
      // All three are needed: speed alone is also near zero at the top of a jump, and the animator
      // may still be playing the landing when the body is already at rest.
      if (controller->OnGround() && body->velocity().length() < 0.05f &&
          animator->currentStateInfo(0).isName("Grounded"))
        return true;
    }
    return false;
  }

  // Steps until pred holds; false when it never does within maxSeconds.
  template <class Pred>
  bool RunUntil(Pred pred, float maxSeconds) {
    // Looks after every single physics step of 0.02 s, so a state that lasts for one step is not
    // missed.
    for (float t = 0; t < maxSeconds; t += 0.02f) {
      world.fixedSteps(1);
      if (pred()) return true;
    }
    return false;
  }
};

TEST(AnimationController, StandsOnTheGroundAndReportsAFallWithTheVelocityBeforeImpact) {
  HeroBody h({0, 3.0f, 0});
  int inAir = 0, onGround = 0, impacts = 0;
  vg::Vec3 impact;
  h.controller->InAirEvent.add([&] { ++inAir; });
  h.controller->OnGroundEvent.add([&] { ++onGround; });
  h.controller->OnFallImpactCallback = [&](vg::Vec3 v) {
    ++impacts;
    impact = v;
  };

  // Two steps are 0.04 s, far too short to fall 3 m, so the body must still report being in the
  // air.
  h.world.fixedSteps(2);
  EXPECT_FALSE(h.controller->OnGround());
  ASSERT_TRUE(h.Settle());
  EXPECT_EQ(h.controller->CurAnimState(), AnimState::Move);
  // Exactly one of each: a controller that raised the events on every step, or flickered on
  // landing, would count more.
  EXPECT_EQ(inAir, 1);
  EXPECT_EQ(onGround, 1);
  EXPECT_EQ(impacts, 1);
  // A 3 m drop lands at about 7.5 m/s; the sample is at most five steps old.
  EXPECT_LT(impact.y, -5.0f);
  // With gravity at 9.81 the fall ends at the root of 2 x 9.81 x 3, about 7.7 m/s. A sample five
  // steps (0.1 s) older is about 1 m/s slower, so both lie between the bounds.
  EXPECT_GT(impact.y, -8.5f);
  EXPECT_NEAR(h.hero->transform().position().y, 0.0f, 0.1f);
}

TEST(AnimationController, JumpSpeedKeepsItsRealTimeArcInSlowMotion) {
  struct Case {
    float timeScale;
    float expectedUp;
  };
  // The speed is 12 divided by the time scale: 12 / 0.5 = 24 in slow motion and 12 / 2 = 6 at
  // double speed.
  for (Case c : {Case{1.0f, 12.0f}, Case{0.5f, 24.0f}, Case{2.0f, 6.0f}}) {
    SCOPED_TRACE(c.timeScale);
    HeroBody h;
    ASSERT_TRUE(h.Settle());
    int jumps = 0;
    h.controller->JumpEvent.add([&] { ++jumps; });
    // Set only after the body has settled, so that the wait runs at normal speed.
    vg::Time::setTimeScale(c.timeScale);
    AnimationController::Input in;
    in.jump = true;
    in.camMove = {0, 0, 0.5f};
    // Called outside the physics step, so the velocity is read before gravity takes anything off
    // it.
    h.controller->Move(in);
    EXPECT_EQ(jumps, 1);
    EXPECT_EQ(h.controller->CurAnimState(), AnimState::Jump);
    EXPECT_FALSE(h.controller->OnGround());
    EXPECT_FLOAT_EQ(h.body->velocity().y, c.expectedUp);
    // Horizontal: camMove x sprint share x air speed, scaled the same way.
    EXPECT_NEAR(h.body->velocity().z, 0.5f * 0.8f * 6.0f / c.timeScale, 1e-4f);
    // The next case settles a new body and needs the normal clock for it.
    vg::Time::setTimeScale(1.0f);
  }
}

TEST(AnimationController, ASecondJumpInsideTheRepeatDelayIsRefused) {
  HeroBody h;
  ASSERT_TRUE(h.Settle());
  h.driver->jumpOnce = true;
  h.world.fixedSteps(1);
  ASSERT_EQ(h.controller->CurAnimState(), AnimState::Jump);
  // The jump itself clears OnGround, so this waits for the landing and does not end at once.
  ASSERT_TRUE(h.RunUntil([&] { return h.controller->OnGround(); }, 3.0f));
  const float landed = vg::Time::time();

  // The animator is back in "Grounded" before the delay is over: only the delay refuses.
  ASSERT_TRUE(h.RunUntil([&] { return h.animator->currentStateInfo(0).isName("Grounded"); }, 0.2f));
  ASSERT_LT(vg::Time::time() - landed, 0.25f);
  EXPECT_FALSE(h.controller->CanJump());
  // The request reaches the controller through the driver, so this checks that Move refuses it
  // too, not just that CanJump says no.
  h.driver->jumpOnce = true;
  h.world.fixedSteps(1);
  EXPECT_TRUE(h.controller->OnGround());
  EXPECT_NE(h.controller->CurAnimState(), AnimState::Jump);

  // At least 0.3 s have now passed since the landing, which is beyond the delay.
  h.world.seconds(0.3f);
  EXPECT_TRUE(h.controller->CanJump());
}

TEST(AnimationController, NoJumpUnderALowCeiling) {
  HeroBody h;
  h.Box("Ceiling", {0, 2.1f, 0}, {4, 0.2f, 4});  // 0.2 m above the head
  ASSERT_TRUE(h.Settle());
  // The body stands at rest, so only the missing headroom can refuse the jump.
  EXPECT_FALSE(h.controller->CanJump());
}

TEST(AnimationController, RootMotionDrivesTheBodyUnlessTimeIsStopped) {
  HeroBody h;
  ASSERT_TRUE(h.Settle());
  h.driver->input.camMove = {0, 0, 1};
  h.world.seconds(1.0f);
  const vg::Vec3 moving = h.body->velocity();
  EXPECT_GT(moving.z, 1.0f);  // the run cycle's root speed
  EXPECT_NEAR(moving.y, 0.0f, 0.05f);
  EXPECT_GT(h.hero->transform().position().z, 1.0f);

  vg::Time::setTimeScale(0.0f);
  // The velocity is cleared after time has stopped, so anything other than zero five frames later
  // was written by the controller.
  h.body->setVelocity(vg::Vec3::zero());
  h.world.log().clear();
  h.world.frames(5);
  EXPECT_EQ(h.body->velocity(), vg::Vec3::zero());
  EXPECT_EQ(h.world.log().count(vg::LogLevel::Error), 0);  // no division by the stopped frame
  // Left at zero, the clock would stand still for whatever runs next.
  vg::Time::setTimeScale(1.0f);
}

TEST(AnimationController, CrouchingScalesTheCapsuleAndStandingRestoresIt) {
  HeroBody h;
  ASSERT_TRUE(h.Settle());
  const float standing = h.capsule->height;
  h.driver->input.crouch = true;
  h.world.seconds(0.1f);
  EXPECT_EQ(h.controller->CurAnimState(), AnimState::Crouch);
  // 4 units per second: 0.4 in a tenth of a second at most.
  EXPECT_GE(h.capsule->height, standing - 0.41f);
  EXPECT_LT(h.capsule->height, standing);
  h.world.seconds(1.0f);
  // 1.8 x 0.6 = 1.08. The 0.72 to lose takes 0.18 s at 4 units per second, so one second is ample.
  EXPECT_NEAR(h.capsule->height, standing * 0.6f, 0.011f);
  // The centre is kept at half the height, 0.54 here. If only the height shrank, the lower end
  // would lift off the ground.
  EXPECT_NEAR(h.capsule->center.y, standing * 0.6f * 0.5f, 0.011f);

  h.driver->input.crouch = false;
  h.world.seconds(1.0f);
  EXPECT_EQ(h.controller->CurAnimState(), AnimState::Move);
  EXPECT_NEAR(h.capsule->height, standing, 0.011f);
  EXPECT_NEAR(h.capsule->center.y, standing * 0.5f, 0.011f);
}

TEST(AnimationController, JumpingAtAMediumWallClimbsOntoIt) {
  HeroBody h;
  // Face the wall at an angle: the climb turns the body square to it.
  h.hero->transform().setRotation(vg::Quat::euler(0, 20, 0));
  // The near face is at z = 0.7, in front of a capsule of radius 0.3 at the origin, so the wall is
  // within reach without touching the body.
  h.Box("Wall", {0, 0.6f, 1.2f}, {6, 1.2f, 1.0f});  // top 1.2 above the feet
  ASSERT_TRUE(h.Settle());
  h.driver->jumpOnce = true;
  h.world.fixedSteps(1);
  // The same jump request becomes a climb when there is a wall of this height ahead, so the state
  // is Obstacle and not Jump.
  ASSERT_EQ(h.controller->CurAnimState(), AnimState::Obstacle);
  EXPECT_EQ(h.controller->CurrentObstacle().Type, ObstacleType::ObstacleMedium);

  h.world.seconds(0.3f);
  EXPECT_FALSE(h.capsule->enabled());  // the climb carries the body
  ASSERT_TRUE(h.RunUntil([&] { return h.controller->CurAnimState() == AnimState::Move; }, 3.0f));
  const vg::Vec3 p = h.hero->transform().position();
  EXPECT_GT(p.y, 1.1f);  // on top
  // The face of the wall is at 0.7, so the body has been carried forward to its edge and not just
  // up.
  EXPECT_GT(p.z, 0.65f);
  // The 20 degree turn given at the start is gone.
  EXPECT_NEAR(h.hero->transform().eulerAngles().y, 0.0f, 1.0f);
  EXPECT_TRUE(h.capsule->enabled());  // back on once the climb ends
}

TEST(AnimationController, StateMachineFollowsDieResetAndAim) {
  HeroBody h;
  ASSERT_TRUE(h.Settle());
  struct Step {
    bool die, reset, aim, crouch;
    AnimState expected;
  };
  // The rows run on one body and build on each other. Crouching wins over aiming, and aiming does
  // not wake the dead; only the reset in the last row leaves Death.
  const std::vector<Step> steps = {
      {false, false, true, false, AnimState::MoveAim},
      {false, false, true, true, AnimState::Crouch},
      {true, false, false, false, AnimState::Death},
      {false, false, true, false, AnimState::Death},
      {false, true, false, false, AnimState::Move},
  };
  for (const Step& s : steps) {
    h.driver->input.die = s.die;
    h.driver->input.reset = s.reset;
    h.driver->input.crouch = s.crouch;
    h.driver->input.AttackState.Aim = s.aim;
    // One physics step means one Move, so each change of state must happen within a single call.
    h.world.fixedSteps(1);
    EXPECT_EQ(h.controller->CurAnimState(), s.expected);
  }
}

TEST(AnimationController, AnimatorParametersFollowTheRequests) {
  HeroBody h;
  ASSERT_TRUE(h.Settle());
  vg::Animator& a = *h.animator;
  // A reference to the driver's own input, so what is written here reaches the next step.
  auto& in = h.driver->input;

  in.camMove = {0, 0, 1};
  in.sprint = true;
  in.AttackState.MeleeAttackState = MeleeAttackState::PunchRight2;
  in.AttackState.MeleeWeaponType = 3;
  h.world.seconds(0.5f);
  EXPECT_TRUE(a.getBool("IsMoving"));
  EXPECT_TRUE(a.getBool("Sprint"));
  EXPECT_TRUE(a.getBool("OnGround"));
  EXPECT_GT(a.getFloat("Forward"), 0.9f);  // damped toward the full sprint input
  EXPECT_TRUE(a.getBool("DoMelee"));       // no smash template: an ordinary blow
  EXPECT_FALSE(a.getBool("DoSmash"));
  EXPECT_EQ(a.getInteger("Melee"), static_cast<int>(MeleeAttackState::PunchRight2));
  EXPECT_EQ(a.getInteger("MeleeWeaponType"), 3);

  in = {};
  // Clearing the input also cleared the look point, and it has to be far ahead again or the body
  // might turn.
  in.lookPos = {0, 1.5f, 1000};
  in.AttackState.Aim = true;
  in.AttackState.RangedAttackState = RangedAttackState::Shoot;
  in.AttackState.RangedWeaponType = 2;
  in.inputMove = {0.5f, 0, 0};
  h.world.seconds(0.2f);
  EXPECT_FALSE(a.getBool("DoMelee"));  // the blow ended
  EXPECT_TRUE(a.getBool("Strafe"));
  // The sideways input of 0.5 times the share of 0.8 gives 0.4.
  EXPECT_NEAR(a.getFloat("StrafeDir"), 0.5f * 0.8f, 1e-5f);
  EXPECT_TRUE(a.getBool("RangedWeaponShoot"));
  EXPECT_EQ(a.getInteger("RangedWeaponType"), 2);
  EXPECT_TRUE(h.controller->IsAming());
}

TEST(AnimationController, ResetBringsADeadBodyBackToItsDefaultState) {
  HeroBody h;
  ASSERT_TRUE(h.Settle());
  h.driver->input.die = true;
  h.world.seconds(0.5f);
  ASSERT_EQ(h.controller->CurAnimState(), AnimState::Death);
  // Cleared before the reset, so that the driver does not ask for death again.
  h.driver->input.die = false;
  h.body->setVelocity({3, 0, 0});
  // No step follows, so all the checks below depend on what Reset does by itself, including
  // stopping the sideways speed of 3.
  h.controller->Reset();
  EXPECT_EQ(h.controller->CurAnimState(), AnimState::Move);
  EXPECT_TRUE(h.controller->OnGround());
  EXPECT_EQ(h.controller->GetForwardAmount(), 0.0f);
  EXPECT_NEAR(h.body->velocity().x, 0.0f, 1e-5f);
}

TEST(AnimationController, VehicleExitSetsTheAnimatorAndMarksTheGetOut) {
  HeroBody h;
  ASSERT_TRUE(h.Settle());
  using Game::Vehicle::VehicleType;
  h.controller->GetInOutVehicle(VehicleType::Motorbike, true, true, true, false, false);
  EXPECT_EQ(h.animator->getInteger("VehicleType"), static_cast<int>(VehicleType::Motorbike));
  EXPECT_TRUE(h.animator->getBool("GetInCar"));
  EXPECT_TRUE(h.animator->getBool("ForceGet"));
  EXPECT_TRUE(h.animator->getBool("CharacterLeftFromVehicle"));
  EXPECT_FALSE(h.controller->IsGettingInOrOut());  // getting in is not an exit

  // Getting out follows getting in on the same body, so GetInCar has to be cleared and not merely
  // left unset.
  h.controller->GetInOutVehicle(VehicleType::Car, false, false, false, false, false);
  EXPECT_FALSE(h.animator->getBool("GetInCar"));
  EXPECT_TRUE(h.animator->getBool("GetOutCar"));
  EXPECT_TRUE(h.controller->IsGettingInOrOut());
  // The end of the exit is a delayed call by name. No time has passed, so it must still be
  // pending.
  EXPECT_TRUE(h.controller->isInvoking("ExitAnimEnd"));
}

TEST(AnimationController, ANonCapsuleColliderIsReportedAndMoveStillRuns) {
  HeroBody h(vg::Vec3::zero(), false);
  EXPECT_TRUE(
      h.world.log().containsAt(vg::LogLevel::Error, " collider cannot be cast to CapsuleCollider"));
  // Crouching is the state that resizes the capsule, so it is the one to try when there is none.
  h.driver->input.crouch = true;
  h.world.seconds(0.5f);
  EXPECT_EQ(h.controller->CurAnimState(), AnimState::Crouch);
}

TEST(AnimationController, ANonNumberTurnIsLoggedAndNotApplied) {
  HeroBody h;
  ASSERT_TRUE(h.Settle());
  const vg::Quat before = h.hero->transform().rotation();
  AnimationController::Input in;
  // Not a number spreads through every calculation, so a single bad component is enough to spoil
  // the turn.
  in.camMove = {std::numeric_limits<float>::quiet_NaN(), 0, 1};
  h.controller->Move(in);
  EXPECT_TRUE(h.world.log().contains(" stationaryTurnSpeed = "));
  EXPECT_TRUE(h.world.log().contains("\n movingTurnSpeed = "));
  // If such a turn were applied, the body's rotation would be lost for good, since nothing
  // calculated from it would be a number again.
  EXPECT_EQ(h.hero->transform().rotation(), before);
}

TEST(AnimationController, WithoutAnAnimatorMoveDoesNothing) {
  vg::TestWorld world(vg::TestWorld::shippedConfig(VIGIL_RESOURCE_DIR));
  auto* o = world.create("Body");
  auto* body = o->addComponent<vg::Rigidbody>();
  o->addComponent<vg::CapsuleCollider>();
  auto* c = o->addComponent<AnimationController>();
  c->Initialization();
  AnimationController::Input in;
  in.jump = true;
  in.crouch = true;
  // Three different values other than zero, so a write to any axis would show. The world is not
  // stepped, so gravity does not change them either.
  body->setVelocity({1, 2, 3});
  c->Move(in);
  EXPECT_EQ(c->CurAnimState(), AnimState::Move);
  EXPECT_EQ(body->velocity(), (vg::Vec3{1, 2, 3}));
}

// The head turns toward the look point, up, down and to the sides, and stays
// upright while it does: its sideways axis keeps level.
TEST(AnimationController, TheHeadFollowsTheLookPointWithoutRolling) {
  HeroBody h;
  ASSERT_TRUE(h.Settle());
  vg::Transform* head = h.hero->transform().find("metarig/hips/spine/chest/neck/head");
  ASSERT_NE(head, nullptr);
  for (vg::Vec3 look : {vg::Vec3{60, 40, 80}, vg::Vec3{-80, -30, 60}, vg::Vec3{100, -50, 10},
                        vg::Vec3{-40, 60, 20}, vg::Vec3{0, 1.7f, 100}}) {
    SCOPED_TRACE(testing::Message() << look.x << " " << look.y << " " << look.z);
    h.driver->input.lookPos = look;
    // The head needs some frames to come round before its angle means anything.
    h.world.frames(10);
    const vg::Vec3 right = head->right();
    // The height of a unit sideways axis is the sine of its tilt: 0.035 is about 2 degrees, the
    // limit below.
    const float roll = std::asin(std::clamp(right.y, -1.0f, 1.0f)) * vg::math::rad2deg;
    EXPECT_LT(std::fabs(roll), 2.0f) << "the head rolls";
    // It did turn toward the point (no farther than its limit allows).
    const vg::Vec3 to = (look - head->position()).normalized();
    // A dot product above 0.5 means within 60 degrees of the point, which leaves room for the
    // limit on the turn.
    EXPECT_GT(vg::dot(head->forward(), to), 0.5f);
  }
}

// Rising, falling and swimming, the arms stay forward of the shoulders: held
// out to the sides at shoulder height the figure is the rig's T.
TEST(AnimationController, InTheAirAndInTheWaterTheArmsAreNotHeldOutLikeAT) {
  struct Case {
    const char* state;
    float jump;  // the "Jump" parameter: vertical speed
  };
  for (Case c : {Case{"Airborne", 5.0f}, Case{"Airborne", 0.0f}, Case{"Airborne", -8.0f},
                 Case{"Swimming", 0.0f}}) {
    SCOPED_TRACE(testing::Message() << c.state << " " << c.jump);
    HeroBody h;
    ASSERT_TRUE(h.Settle());
    // Otherwise Move would write its own values over the parameters set below.
    h.driver->controller = nullptr;  // the state is held by hand
    h.animator->setFloat("Jump", c.jump);
    const bool swim = std::string(c.state) == "Swimming";
    // These flags have to match the state, or the animator would leave it again by its own
    // transitions.
    h.animator->setBool("OnGround", false);
    h.animator->setBool("IsOnWater", swim);
    h.animator->play(c.state, 0, 0.0f);
    vg::Transform& root = h.hero->transform();
    float worst = 0.0f;
    // Looks at the whole motion and keeps the worst frame, as an arm may swing out for only part
    // of the cycle.
    for (int i = 0; i < 90; ++i) {
      h.world.frames(1);
      ASSERT_TRUE(h.animator->currentStateInfo(0).isName(c.state));
      for (const char* side : {"L", "R"}) {
        const std::string arm =
            std::string("metarig/hips/spine/chest/shoulder.") + side + "/upper_arm." + side;
        vg::Transform* upper = root.find(arm);
        vg::Transform* fore = root.find(arm + "/forearm." + side);
        ASSERT_TRUE(upper && fore);
        const vg::Vec3 dir = (fore->position() - upper->position()).normalized();
        // 1 means the upper arm points straight out to the side and 0 that it does not lean there
        // at all. The absolute value treats left and right alike. The limit of 0.75 keeps the arm
        // at least about 41 degrees away from the sideways axis.
        worst = std::max(worst, std::fabs(vg::dot(dir, root.right())));
      }
    }
    EXPECT_LT(worst, 0.75f) << "an arm points out to the side";
  }
}

}  // namespace
