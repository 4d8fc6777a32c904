// Mode registry, switching, the pose blend and the frustum test.
#include <gtest/gtest.h>

#include "CameraRig.h"
#include "engine/core/Reflect.h"
#include "engine/core/Transform.h"

namespace {

using Game::Character::CameraManager;
using Game::Character::Modes::CameraMode;
using Game::Character::Modes::Type;

// Places the camera at its own pose and counts the manager's calls.
class ProbeMode : public CameraMode {
  VG_TYPE(ProbeMode)
 public:
  // The type is fully qualified because inside this class the plain name Type means the member
  // function below.
  Game::Character::Modes::Type kind = Game::Character::Modes::Type::Debug;
  vg::Vec3 pose;
  float yaw = 0;
  float fov = 60;
  int inits = 0, activates = 0, deactivates = 0, resets = 0, fixedSteps = 0, frames = 0;

  Game::Character::Modes::Type Type() const override { return kind; }
  void Init() override {
    // The base versions of Init and GameUpdate still run, so the mode behaves as a normal one and
    // the counters only observe it.
    CameraMode::Init();
    ++inits;
  }
  void OnActivate() override { ++activates; }
  void OnDeactivate() override { ++deactivates; }
  void Reset() override { ++resets; }
  void FixedStepUpdate() override { ++fixedSteps; }
  void GameUpdate() override {
    CameraMode::GameUpdate();
    ++frames;
  }
  // Writes the full pose on every call, with no easing of its own. Any in-between position or
  // field of view a test sees during a switch therefore comes from the manager's blend.
  void PostUpdate() override {
    ViewCamera->transform().setPosition(pose);
    ViewCamera->transform().setRotation(vg::Quat::euler(0, yaw, 0));
    ViewCamera->fieldOfView = fov;
  }
  // Gives the tests access to the target the manager handed over.
  vg::SceneObject* target() const { return Target.get(); }
};

}  // namespace

void ProbeMode::describe(vg::TypeBuilder<ProbeMode>& b) {
  b.inherit<CameraMode>();
}
VG_REGISTER(ProbeMode, "Tests.ProbeMode")

namespace {

// Two modes at clearly different poses. A keeps the origin, yaw 0 and a 60 degree view, while B
// sits about 23 m away, turned by 120 degrees with a 90 degree view. Kinds are set before a test
// calls rig.start, which registers the modes, and nothing runs until then.
struct ManagerFixture : ::testing::Test {
  camera_tests::CameraRig rig;
  ProbeMode* a = nullptr;
  ProbeMode* b = nullptr;
  void SetUp() override {
    a = rig.addMode<ProbeMode>("A");
    a->kind = Type::ThirdPerson;
    b = rig.addMode<ProbeMode>("B");
    b->kind = Type::Fly;
    b->pose = {10, 5, -20};
    b->yaw = 120;
    b->fov = 90;
  }
  // Frames until the blend ends; the game time it took.
  float blendTime() {
    float t = 0;
    // The 5 s cap keeps a blend that never ends from hanging the test run.
    while (rig.manager->InTransition() && t < 5) {
      rig.world.frames(1, 1.0f / 60);
      t += 1.0f / 60;
    }
    return t;
  }
};

TEST_F(ManagerFixture, StartRegistersSiblingsAndActivatesOnlyTheStartMode) {
  rig.start(a);
  EXPECT_EQ(rig.manager->GetCurrentCameraMode(), a);
  EXPECT_TRUE(a->object().activeSelf());
  EXPECT_FALSE(b->object().activeSelf());
  EXPECT_TRUE(rig.manager->object().activeSelf());
  EXPECT_EQ(rig.manager->GetCameraModeByType(Type::Fly), b);
  EXPECT_EQ(CameraManager::Instance(), rig.manager);
  EXPECT_EQ(rig.manager->ViewCamera(), rig.camera);
}

// There is no earlier pose to blend from, so the first mode is initialised, activated and reset
// once and takes over at once.
TEST_F(ManagerFixture, FirstSetModeRunsNoBlend) {
  rig.start(a);
  EXPECT_FALSE(rig.manager->InTransition());
  EXPECT_EQ(a->inits, 1);
  EXPECT_EQ(a->activates, 1);
  EXPECT_EQ(a->resets, 1);
}

TEST_F(ManagerFixture, SettingTheCurrentModeAgainChangesNothing) {
  rig.start(a);
  // The fast flag is passed as true on purpose: a repeated request must return before it stores
  // the flag or restarts anything.
  rig.manager->SetMode(a, true);
  EXPECT_FALSE(rig.manager->FastTranslation);
  EXPECT_FALSE(rig.manager->InTransition());
  EXPECT_EQ(a->inits, 1);
  EXPECT_EQ(a->deactivates, 0);
  EXPECT_EQ(a->resets, 1);
}

TEST_F(ManagerFixture, DrivesOnlyTheCurrentMode) {
  rig.start(a);
  rig.world.fixedSteps(3);
  // A lower bound, since starting the rig may already have run some steps; the idle mode's counts
  // must be exactly zero.
  EXPECT_GE(a->fixedSteps, 3);
  EXPECT_GE(a->frames, 1);
  EXPECT_EQ(b->frames, 0);
  EXPECT_EQ(b->fixedSteps, 0);
}

TEST_F(ManagerFixture, BlendLengthDependsOnTheFastFlagNotOnTheDistance) {
  for (float far : {5.0f, 500.0f}) {
    for (bool fast : {true, false}) {
      // Each combination gets a fresh rig, so no blend or flag is left over from the one before.
      camera_tests::CameraRig r;
      auto* m0 = r.addMode<ProbeMode>("A");
      m0->kind = Type::ThirdPerson;
      auto* m1 = r.addMode<ProbeMode>("B");
      m1->kind = Type::Fly;
      m1->pose = {far, 0, 0};
      m1->yaw = 90;
      r.start(m0);
      // Lets the first mode place the camera, so the switch has a real pose to leave from.
      r.world.frames(2);
      r.manager->SetMode(Type::Fly, fast);
      ASSERT_TRUE(r.manager->InTransition());
      float t = 0;
      while (r.manager->InTransition() && t < 5) {
        r.world.frames(1, 1.0f / 60);
        t += 1.0f / 60;
      }
      const float limit = fast ? 0.5f : 1.0f;
      // A blend may stop a little early once the poses are close enough, and the last frame may
      // run over, so the length is checked as a band. A fast blend must take between 0.25 and 0.6
      // s and a normal one between 0.5 and 1.1 s, at 5 m as well as at 500 m.
      EXPECT_LE(t, limit + 0.1f) << "fast " << fast << " distance " << far;
      EXPECT_GT(t, limit * 0.5f) << "fast " << fast << " distance " << far;
      EXPECT_LT((r.camera->transform().position() - m1->pose).length(), 0.05f);
    }
  }
}

TEST_F(ManagerFixture, SwitchDeactivatesTheOldModeAndBlendsFromItsPose) {
  rig.start(a);
  rig.world.frames(2);
  rig.manager->SetMode(Type::Fly, false);
  // The old mode is switched off immediately, not when the blend ends, so the blend works from the
  // pose it left behind.
  EXPECT_EQ(a->deactivates, 1);
  EXPECT_FALSE(a->object().activeSelf());
  EXPECT_TRUE(b->object().activeSelf());
  rig.world.frames(1);
  const vg::Vec3 p = rig.camera->transform().position();
  EXPECT_GT((p - b->pose).length(), 1.0f) << "the first blended frame is still near the old pose";
  EXPECT_LT(rig.camera->fieldOfView, 90);
  blendTime();
  EXPECT_NEAR(rig.camera->fieldOfView, 90, 0.01f);
}

// With nothing left to cover, the blend ends in the first frame instead of lasting its full
// second. The three extra frames show that the listener is not called again.
TEST_F(ManagerFixture, BlendBetweenEqualPosesEndsInTheFirstLateCallAndNotifiesOnce) {
  b->pose = a->pose;
  b->yaw = a->yaw;
  b->fov = a->fov;
  rig.start(a);
  rig.world.frames(2);
  int finished = 0;
  rig.manager->RegisterTransitionCallback([&] { ++finished; });
  rig.manager->SetMode(Type::Fly, false);
  rig.world.frames(1);
  EXPECT_FALSE(rig.manager->InTransition());
  rig.world.frames(3);
  EXPECT_EQ(finished, 1);
}

TEST_F(ManagerFixture, UnregisteredListenerIsNotCalled) {
  rig.start(a);
  rig.world.frames(1);
  int finished = 0;
  const auto id = rig.manager->RegisterTransitionCallback([&] { ++finished; });
  // The id returned by registration is what removes the listener; the blend then runs to its end
  // without calling it.
  rig.manager->UnregisterTransitionCallback(id);
  rig.manager->SetMode(Type::Fly, true);
  blendTime();
  EXPECT_EQ(finished, 0);
}

TEST_F(ManagerFixture, PausedGameNeitherPlacesNorBlends) {
  rig.start(a);
  rig.world.frames(2);
  rig.manager->SetMode(Type::Fly, true);
  rig.world.frames(1);
  const vg::Vec3 before = rig.camera->transform().position();
  // Frames still run at time scale 0 but carry no game time, so the blend must neither advance nor
  // end.
  vg::Time::setTimeScale(0);
  rig.world.frames(30);
  EXPECT_TRUE(rig.manager->InTransition());
  EXPECT_EQ(rig.camera->transform().position(), before);
  // The scale is set through a static call and not on this rig, so it is put back. The checks
  // above are EXPECTs, which let the test go on to this line even when they fail.
  vg::Time::setTimeScale(1);
}

TEST_F(ManagerFixture, TargetSetWithoutModeIsHandedToTheNextMode) {
  // Starting with null leaves the manager without a current mode, and running frames in that state
  // must be harmless.
  rig.start(nullptr);
  EXPECT_EQ(rig.manager->GetCurrentCameraMode(), nullptr);
  rig.world.frames(2);  // nothing is driven
  vg::SceneObject* car = rig.world.create("Car");
  rig.manager->SetCameraTarget(car);
  // The manager keeps the target for itself until a mode is set; only then does B receive the car.
  EXPECT_EQ(b->target(), nullptr);
  rig.manager->SetMode(Type::Fly, false);
  EXPECT_EQ(b->target(), car);
}

TEST_F(ManagerFixture, ResetReturnsToTheStartModeWithTheNormalBlend) {
  rig.start(a);
  // Leaves the fast flag set, so the reset has something to clear. Returning to A must use the
  // normal 1 s blend.
  rig.manager->SetMode(Type::Fly, true);
  rig.manager->ResetCameraMode();
  EXPECT_EQ(rig.manager->GetCurrentCameraMode(), a);
  EXPECT_FALSE(rig.manager->FastTranslation);
  EXPECT_FLOAT_EQ(rig.manager->TransitionTimeMax(), 1.0f);
}

TEST_F(ManagerFixture, UnregisteredTypeFailsWithTheFixedText) {
  rig.start(a);
  try {
    rig.manager->SetMode(Type::Shop, false);
    // Reached only if SetMode does not throw. The message below is compared character for
    // character, type name included.
    FAIL() << "expected an error";
  } catch (const CameraManager::MissingMode& e) {
    EXPECT_STREQ(e.what(), "Camera Manager not contains moode for 'Shop' mode type.");
  }
  EXPECT_THROW(rig.manager->SetDefaultConfiguration(Type::Shop, "Aim"), CameraManager::MissingMode);
  // B is not the current mode here: a default configuration can be stored for any registered mode
  // without switching to it.
  rig.manager->SetDefaultConfiguration(Type::Fly, "Glide");
  EXPECT_EQ(b->DefaultConfiguration, "Glide");
}

TEST_F(ManagerFixture, SecondModeOfATypeIsRejected) {
  // Added after B, so B is the one that keeps the Fly type; the later mode is refused with a
  // logged error and the start goes on.
  auto* dup = rig.addMode<ProbeMode>("Dup");
  dup->kind = Type::Fly;
  rig.start(a);
  EXPECT_EQ(rig.manager->GetCameraModeByType(Type::Fly), b);
  EXPECT_TRUE(rig.world.log().containsAt(vg::LogLevel::Error, "already has a mode of type 'Fly'"));
}

TEST_F(ManagerFixture, MissingTargetIsReplacedByADummy) {
  rig.start(a, [](CameraManager& m) { m.CameraTarget = nullptr; });
  EXPECT_TRUE(rig.world.log().containsAt(vg::LogLevel::Warning,
                                         "Empty CameraTarget! Creating dummy one..."));
  ASSERT_TRUE(rig.manager->CameraTarget);
  EXPECT_EQ(rig.manager->CameraTarget->name(), "DummyTarget");
}

TEST_F(ManagerFixture, FrustumTestCountsPointsJustOutsideTheView) {
  // No mode is started, because a running one would overwrite the camera pose set by hand below.
  rig.start(nullptr);
  vg::Transform& t = rig.camera->transform();
  t.setPosition({0, 0, 0});
  t.setRotation(vg::Quat::identity());
  rig.camera->fieldOfView = 60;
  const float z = 10;
  // Half the view height at 10 m: 10 * tan(30 degrees), about 5.77. A point 0.04 above that edge
  // still counts as inside, one 0.5 above does not, and neither does a point behind the camera.
  const float halfH = z * std::tan(30 * vg::math::deg2rad);
  struct Case {
    vg::Vec3 p;
    bool in;
  };
  for (const Case& c : {Case{{0, 0, z}, true}, Case{{0, halfH + 0.04f, z}, true},
                        Case{{0, halfH + 0.5f, z}, false}, Case{{0, 0, -5}, false}}) {
    EXPECT_EQ(rig.manager->IsInCameraFrustrum(c.p), c.in) << c.p.y << " " << c.p.z;
  }
}

}  // namespace

namespace {

// The packaged rig as a game scene uses it: instantiated by template name.
TEST(GameCameraTemplate, SceneInstanceStartsInThirdPersonBehindTheHero) {
  // Uses a bare TestWorld instead of the rig, so the manager, camera and modes all have to come
  // from the template.
  vg::TestWorld world;
  world.engine().scenes().registerScene("CameraScene", R"({"objects": [
    {"name": "Hero", "position": [0, 0, 0]},
    {"template": "GameCamera"}
  ]})");
  world.engine().scenes().loadScene("CameraScene");
  world.frames(2);
  CameraManager* manager = CameraManager::Instance();
  ASSERT_NE(manager, nullptr);
  ASSERT_NE(manager->GetCurrentCameraMode(), nullptr);
  EXPECT_EQ(manager->GetCurrentCameraMode()->Type(), Type::ThirdPerson);
  for (Type t : {Type::ThirdPersonBig, Type::ThirdPersonVehicle, Type::Fly, Type::Dead, Type::FPS,
                 Type::Debug, Type::Shop, Type::None})
    EXPECT_TRUE(manager->HasCameraMode(t)) << static_cast<int>(t);
  // The hero is handed over by code, then the reset brings back the start mode and 30 frames give
  // the camera time to settle behind him.
  manager->SetCameraTarget(world.engine().find("Hero"));
  manager->ResetCameraMode();
  world.frames(30);
  const vg::Vec3 cam = manager->ViewCamera()->transform().position();
  EXPECT_LT(cam.z, 0) << "behind a hero facing +z";
  EXPECT_GT(cam.y, 1) << "above the hero";
  EXPECT_EQ(world.log().count(vg::LogLevel::Error), 0);
}

}  // namespace
