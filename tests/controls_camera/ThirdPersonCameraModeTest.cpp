// The hero's orbit camera: hold behind the hero, follow point, dead zone,
// pitch limits, automatic return, sideways swing and the auto-aim pull.
#include <gtest/gtest.h>

#include <cmath>

#include "CameraRig.h"
#include "controls_camera/CameraCollision.h"
#include "controls_camera/CollisionConfig.h"
#include "controls_camera/IAutoAim.h"
#include "controls_camera/PositionFilter.h"
#include "controls_camera/ThirdPersonCameraMode.h"
#include "controls_camera/ThirdPersonConfig.h"
#include "engine/core/Reflect.h"
#include "engine/core/Transform.h"

namespace {

using Game::Character::Config::ThirdPersonConfig;
using Game::Character::Modes::ThirdPersonCameraMode;

// An auto-aim source that always wants to aim, at whatever target the test sets. The test never
// hands it to the camera mode; it is enough that it is in the world before the mode starts.
class FakeAim : public vg::Component, public Game::Character::Modes::IAutoAim {
  VG_TYPE(FakeAim)
 public:
  vg::Ref<vg::SceneObject> target;
  bool UseAutoAim() const override { return true; }
  vg::SceneObject* AutoAimTarget() const override { return target.get(); }
  vg::Vec3 TargetLocalOffset() const override { return {}; }
};

}  // namespace

// Nothing is described, since the test sets the target directly. The anonymous namespace is closed
// around these two lines so that the registration stands at global scope.
void FakeAim::describe(vg::TypeBuilder<FakeAim>&) {}
VG_REGISTER(FakeAim, "Tests.FakeAim")

namespace {

// Radians around the vertical axis: 0 looks along +z and positive turns toward +x, so (1, 0, 0)
// gives pi / 2.
float yawOf(vg::Vec3 f) {
  return std::atan2(f.x, f.z);
}
// Degrees, positive when looking down: a unit vector with y = -0.5 gives 30. The vector must have
// length one for asin to give the angle.
float downPitchDeg(vg::Vec3 f) {
  return -std::asin(f.y) * vg::math::rad2deg;
}

// Kept apart from the test fixture so that a test can build a fresh camera for each of its cases
// inside a loop.
struct ThirdPersonSetup {
  camera_tests::CameraRig rig;
  ThirdPersonCameraMode* mode = nullptr;
  ThirdPersonConfig* config = nullptr;

  // The object is built inactive, so the mode, its config and the test's own values are all in
  // place before the rig starts the mode. beforeStart runs after the built-in values are loaded;
  // run earlier, its changes could be overwritten by them.
  void startWith(const std::function<void()>& beforeStart = {}) {
    vg::SceneObject* o = rig.world.create("ThirdPerson", rig.rig);
    o->setActive(false);
    mode = o->addComponent<ThirdPersonCameraMode>();
    config = o->addComponent<ThirdPersonConfig>();
    config->ResourceAsset = "Config/NoSuchOverride";  // the built-in values only
    config->EnsureLoaded();
    if (beforeStart) beforeStart();
    rig.start(mode);
  }
  vg::Vec3 forward() const { return rig.camera->transform().forward(); }
  void frames(int n) { rig.world.frames(n, 1.0f / 60); }
  // After activation the camera ignores look input for a second. 70 frames at 1/60 s are about
  // 1.17 s, so a test calling this begins with a free camera and no look input.
  void pastTheHold() {
    rig.input->OnRotate({0, 0});
    frames(70);
  }
};

struct ThirdPersonFixture : ::testing::Test, ThirdPersonSetup {};

TEST_F(ThirdPersonFixture, HoldsBehindTheHeroForASecondAfterActivationDespiteLookInput) {
  // Turned before the start, so the camera has to take its first heading from the hero: 90 degrees
  // is a yaw of pi / 2.
  rig.hero->transform().setRotation(vg::Quat::euler(0, 90, 0));
  startWith();
  rig.input->OnRotate({0.5f, 0.3f});
  // 50 frames are 0.83 s, still inside the hold, though look input is present in every one of
  // them.
  frames(50);
  EXPECT_NEAR(yawOf(forward()), vg::math::pi / 2, 1e-3f);
  EXPECT_NEAR(downPitchDeg(forward()), 0, 1e-2f);
  // 70 frames in all, 1.17 s. The input was never renewed, so it is the end of the hold that lets
  // it act.
  frames(20);
  EXPECT_GT(std::fabs(yawOf(forward()) - vg::math::pi / 2), 0.1f) << "free after the hold";
}

TEST_F(ThirdPersonFixture, WithoutSpringOrDeadZoneTheFollowPointIsTheFilteredHeroPosition) {
  startWith();
  // A second filter with the same settings and the same samples serves as the reference, so the
  // test needs no smoothing numbers of its own. It is reset to the hero's position because the
  // follow point also starts there.
  Game::Character::Input::PositionFilter expected(10, 1.0f);
  expected.Reset(rig.hero->transform().position());
  for (int i = 1; i <= 15; ++i) {
    const vg::Vec3 p{0.3f * i, 0, 0.1f * i};
    rig.hero->transform().setPosition(p);
    // One fixed step for each sample: the follow point advances in fixed steps, and a step more or
    // less would put the two filters out of line.
    rig.world.fixedSteps(1);
    expected.AddSample(p);
    EXPECT_LT((mode->FollowPoint() - expected.GetValue()).length(), 1e-4f) << i;
  }
}

TEST_F(ThirdPersonFixture, DeadZoneKeepsTheCameraUntilTheHeroLeavesTheEllipse) {
  // Half axes of 2 on both sides. A hero 1.5 away is still inside, so the follow point stays put.
  // At 5 it is pulled along until 2 remain between them, which leaves it near x = 3.
  startWith([&] { config->SetVector2("Default", "DeadZone", {2, 2}); });
  pastTheHold();
  const vg::Vec3 start = mode->FollowPoint();
  rig.hero->transform().setPosition({1.5f, 0, 0});
  rig.world.fixedSteps(30);
  EXPECT_LT((mode->FollowPoint() - start).length(), 1e-4f);
  rig.hero->transform().setPosition({5, 0, 0});
  rig.world.fixedSteps(30);
  EXPECT_NEAR((rig.hero->transform().position() - mode->FollowPoint()).length(), 2.0f, 0.05f)
      << "the hero stays on the ellipse's edge";
}

TEST_F(ThirdPersonFixture, PitchStaysWithinItsLimitsAfterLookInput) {
  struct Case {
    const char* set;
    float lookY;
    float expectedDownPitch;
  };
  for (const Case& c : {Case{"Default", 10, -80}, Case{"Default", -10, 80},
                        Case{"SuperFlyNearWalls", 10, -50}, Case{"SuperFlyNearWalls", -10, 50}}) {
    // Each case gets its own rig, so no pitch or parameter set carries over from the one before.
    ThirdPersonSetup f;
    f.startWith();
    f.pastTheHold();
    f.mode->SetCameraConfigMode(c.set);
    f.frames(20);  // the set's blend is over
    // 10 is far more than the limits allow, so five frames are enough to run into them. Positive
    // input looks up, hence the negative down pitch: -80 by default and -50 in the narrower set.
    f.rig.input->OnRotate({0, c.lookY});
    f.frames(5);
    EXPECT_NEAR(downPitchDeg(f.forward()), c.expectedDownPitch, 0.05f) << c.set << " " << c.lookY;
  }
}

TEST_F(ThirdPersonFixture, SwingsBackBehindTheHeroAfterTheResetTimeoutAndNewInputRestartsTheWait) {
  startWith();
  pastTheHold();
  rig.input->OnRotate({0.05f, 0});
  frames(20);
  rig.input->OnRotate({0, 0});
  // The heading to compare with later. It must be well off zero, or a return behind the hero
  // couldn't be told from no movement.
  const float turned = yawOf(forward());
  ASSERT_GT(std::fabs(turned), 0.5f);
  frames(48);  // 0.8 s idle
  // Even this tiny input counts as looking around and restarts the wait, yet it turns the camera
  // by less than the 0.02 allowed below. Without the restart the idle time would add up to about
  // 1.6 s and the return would have begun.
  rig.input->OnRotate({0.001f, 0});
  frames(1);
  rig.input->OnRotate({0, 0});
  frames(48);  // 0.8 s again: the wait restarted, no return yet
  EXPECT_NEAR(yawOf(forward()), turned, 0.02f);
  // Three more seconds are enough for the wait to run out and the camera to swing back. The end is
  // approached gradually, hence the wider tolerance of 0.11 rad.
  frames(180);
  EXPECT_NEAR(yawOf(forward()), 0, 0.11f);
}

TEST_F(ThirdPersonFixture, OnlyTheSidewaysShareOfTheStickSwingsTheCamera) {
  struct Case {
    vg::Vec2 stick;
    bool swings;
  };
  for (const Case& c : {Case{{0, 1}, false}, Case{{1, 0}, true}, Case{{-1, 0}, true}}) {
    ThirdPersonSetup f;
    f.startWith();
    f.pastTheHold();
    f.rig.input->OnMove(c.stick);
    const float before = yawOf(f.forward());
    for (int i = 0; i < 60; ++i) {
      vg::Vec3 p = f.rig.hero->transform().position();
      // The hero walks straight along +z in every case, whatever the stick says. Any swing
      // therefore comes from the stick and not from the path.
      f.rig.hero->transform().setPosition(p + vg::Vec3{0, 0, 0.1f});
      f.frames(1);
    }
    const float swing = yawOf(f.forward()) - before;
    if (c.swings) {
      EXPECT_GT(std::fabs(swing), 0.5f) << c.stick.x;
      // The camera turns to the side the stick is pushed to; comparing only the size would miss a
      // reversed sign.
      EXPECT_EQ(swing > 0, c.stick.x > 0);
    } else {
      EXPECT_NEAR(swing, 0, 1e-3f);
    }
  }
}

TEST_F(ThirdPersonFixture, AimingPullsTowardTheAutoAimTargetForItsDurationOnly) {
  vg::SceneObject* enemy = rig.world.create("Enemy");
  enemy->transform().setPosition({10, 0, 10});
  // Added before the start, so the source is already there when the mode begins.
  rig.world.add<FakeAim>("Aim")->target = enemy;
  startWith();
  pastTheHold();
  const float y0 = yawOf(forward());
  rig.input->OnAim(true);
  // 13 / 60 s is about 0.217 s, just past the pull's 0.2 s, so the yaw read next is where the pull
  // ended.
  frames(13);  // a little more than 0.2 s
  EXPECT_TRUE(mode->AutoAimPerformed());
  const float y1 = yawOf(forward());
  EXPECT_GT(y1, y0 + 0.01f) << "turned toward the target on the right";
  frames(30);
  EXPECT_NEAR(yawOf(forward()), y1, 1e-4f) << "no further pull while aim is held";
  // Releasing has to be seen for a frame: it clears the performed flag, and only then can the next
  // press start a new pull.
  rig.input->OnAim(false);
  frames(1);
  EXPECT_FALSE(mode->AutoAimPerformed());
  rig.input->OnAim(true);
  frames(5);
  EXPECT_GT(yawOf(forward()), y1 + 0.002f) << "a new press pulls again";
}

TEST_F(ThirdPersonFixture, ParameterSetDrivesTheFieldOfView) {
  startWith();
  pastTheHold();
  EXPECT_FLOAT_EQ(rig.camera->fieldOfView, 80);
  // Changed after the start on purpose: a set's value is picked up when the mode switches to it.
  config->SetFloat("Aim", "FOV", 50);
  mode->SetCameraConfigMode("Aim");
  // Half a second lets the blend between the sets finish, so the value must be exactly 50 and not
  // something on the way from 80.
  frames(30);
  EXPECT_FLOAT_EQ(rig.camera->fieldOfView, 50);
}

// Builds the camera by hand instead of calling startWith, because here the manager has to start
// the mode by itself, as it does in the game.
TEST(ThirdPersonOpening, TheGameStartsWithTheCameraAtItsRestingPoseNotAfar) {
  ThirdPersonSetup f;
  f.rig.hero->transform().setPosition({5, 0, 20});
  vg::SceneObject* o = f.rig.world.create("ThirdPerson", f.rig.rig);
  o->setActive(false);
  f.mode = o->addComponent<ThirdPersonCameraMode>();
  f.config = o->addComponent<ThirdPersonConfig>();
  f.config->ResourceAsset = "Config/NoSuchOverride";
  f.config->EnsureLoaded();
  // The camera object as the game's template has it, authored 30 m away,
  // with the view collision whose return speed made the swoop.
  vg::SceneObject* cam = f.rig.world.create("Camera", f.rig.rig);
  // Inactive until the manager knows its mode and its target. Activated earlier, it would start
  // without them.
  cam->setActive(false);
  cam->transform().setPosition({-10, 12, -5});
  f.rig.camera = cam->addComponent<vg::Camera>();
  cam->addComponent<Game::Character::Config::CollisionConfig>();
  cam->addComponent<Game::Character::CollisionSystem::CameraCollision>();
  auto* manager = cam->addComponent<Game::Character::CameraManager>();
  manager->ActivateModeOnStart = f.mode;
  manager->CameraTarget = f.rig.hero;
  cam->setActive(true);
  const float distance = f.config->GetFloat("Distance");
  const vg::Vec3 offset = f.config->GetVector3("TargetOffset");
  // Straight behind the hero, who looks along +z: raised by the offset's height and moved back by
  // the distance. With the hero at z = 20, the camera rests at 20 - distance.
  const vg::Vec3 rest = vg::Vec3{5, 0, 20} + vg::Vec3{0, offset.y, -distance};
  // Checked from the very first frame on, for 1.5 s. A check at the end alone would pass even if
  // the camera flew in from its authored place.
  for (int i = 0; i < 90; ++i) {
    f.frames(1);
    const vg::Vec3 cam = f.rig.camera->transform().position();
    ASSERT_LT((cam - rest).length(), 0.05f)
        << "frame " << i << ": camera at " << cam.x << " " << cam.y << " " << cam.z;
  }
}

}  // namespace
