/*
 * Runs QualityManager inside a TestWorld and checks its results in three places: the values kept
 * in BaseProfile, the global engine settings (quality level, fog, shader LOD), and the objects it
 * drives (cameras and ITrafficLimits implementations). The fixture lets the start-up apply finish
 * first, so each test begins from the Low defaults. Stored values change at once while the engine
 * side can follow two seconds later, so many checks depend on how much world time has been run. A
 * derived fixture adds a CameraManager to separate the view camera from the main camera, and the
 * last tests run with no manager at all.
 */
#include <gtest/gtest.h>

#include "controls_camera/CameraManager.h"
#include "core/BaseProfile.h"
#include "core/ITrafficLimits.h"
#include "core/QualityButton.h"
#include "core/QualityManager.h"
#include "core/QualitySlider.h"
#include "engine/core/Reflect.h"
#include "engine/core/SceneObject.h"
#include "engine/render/Camera.h"
#include "engine/render/QualitySettings.h"
#include "engine/render/RenderSettings.h"
#include "engine/render/Shader.h"
#include "engine/testing/TestWorld.h"
#include "engine/ui/Slider.h"

namespace {

// Stands in for the game's traffic and keeps the last caps it was given. With fail set, the
// vehicle setter throws before it stores, so vehicles keeps its old value, while the pedestrian
// setter still works.
class TestTraffic : public vg::Component, public ITrafficLimits {
  VG_TYPE(TestTraffic)
 public:
  int vehicles = 0, pedestrians = 0;
  bool fail = false;
  // Being static, the count outlives an instance and carries over between tests, so a test that
  // reads it sets it to 0 first.
  static inline int told = 0;  // calls on any instance
  void SetMaxCountVehicles(int c) override {
    // Counted before the throw, so a failing call is counted as well.
    ++told;
    if (fail) throw std::runtime_error("traffic not ready");
    vehicles = c;
  }
  void SetMaxCountPedestrians(int c) override {
    ++told;
    pedestrians = c;
  }
};
void TestTraffic::describe(vg::TypeBuilder<TestTraffic>&) {}
VG_REGISTER(TestTraffic, "QualityTestTraffic")

class QualityTest : public ::testing::Test {
 protected:
  // The tagged camera is created before the manager, so it can already be found when the manager
  // starts. The frame and the 3.5 seconds then carry the world past the delayed start-up apply;
  // without them that apply could land in the middle of a test.
  QualityTest() {
    auto* cam = world.create("Main Camera");
    cam->setTag("MainCamera");
    camera = cam->addComponent<vg::Camera>();
    quality = world.add<QualityManager>("QualityManager");
    world.frames(1);
    world.seconds(3.5f);  // the start-up apply has landed
  }
  // The fallback of -1 is none of the expected values, so a key that was never written fails the
  // comparison.
  int stored(const char* key) { return BaseProfile::ResolveValue<int>(key, -1); }

  vg::TestWorld world;
  vg::Camera* camera = nullptr;
  QualityManager* quality = nullptr;
};

// With nothing chosen yet, the manager settles on level 6 with a far plane of 100 and no fog, and
// both the profile and the engine show it.
TEST_F(QualityTest, FirstStartAppliesTheLowDefaults) {
  EXPECT_EQ(stored("QualityLevel"), 6);
  EXPECT_EQ(stored("FarClipPlane"), 100);
  EXPECT_EQ(vg::QualitySettings::get().level(), 6);
  EXPECT_FLOAT_EQ(camera->farClipPlane, 100.0f);
  EXPECT_FALSE(vg::RenderSettings::get().fog);
  EXPECT_EQ(QualityManager::QualityLvl(), QualityLvls::Low);
}

// The profile and the shader LOD change inside the call, while the engine level, the camera and
// the fog wait. Checking at 1.9 s and again at 2.1 s brackets the two-second delay from both
// sides.
TEST_F(QualityTest, ChangeQuality8StoresAtOnceAndAppliesTwoSecondsLater) {
  quality->ChangeQuality(8, true);
  EXPECT_EQ(stored("QualityLevel"), 8);
  EXPECT_EQ(stored("FarClipPlane"), 450);
  EXPECT_EQ(QualityManager::m_ShaderLod, 800);
  EXPECT_EQ(vg::QualitySettings::get().level(), 6);
  world.seconds(1.9f);
  EXPECT_EQ(vg::QualitySettings::get().level(), 6);
  world.seconds(0.2f);
  EXPECT_EQ(vg::QualitySettings::get().level(), 8);
  EXPECT_FLOAT_EQ(camera->farClipPlane, 450.0f);
  EXPECT_TRUE(vg::RenderSettings::get().fog);
  EXPECT_FLOAT_EQ(vg::RenderSettings::get().fogStartDistance, 0.0f);
  // Fog ends at half the far plane: 450 / 2 = 225.
  EXPECT_FLOAT_EQ(vg::RenderSettings::get().fogEndDistance, 225.0f);
}

// Levels 7, 8 and 9 are taken as asked, and the other requests in the table end at 6, both below
// the range (3) and above it (12). The shader LOD is 100 times the resulting level, so asking for
// 12 gives 600 and not 1200.
TEST_F(QualityTest, LevelsMapToFarPlanesAndShaderDetail) {
  struct Case {
    int asked, level, farPlane, lod;
  } cases[] = {{7, 7, 250, 700}, {8, 8, 450, 800}, {9, 9, 650, 900},
               {6, 6, 100, 600}, {3, 6, 100, 600}, {12, 6, 100, 600}};
  for (const Case& c : cases) {
    quality->ChangeQuality(c.asked, false);
    EXPECT_EQ(stored("QualityLevel"), c.level) << c.asked;
    EXPECT_EQ(stored("FarClipPlane"), c.farPlane) << c.asked;
    EXPECT_EQ(QualityManager::m_ShaderLod, c.lod) << c.asked;
    EXPECT_EQ(vg::Shader::globalMaximumLOD(), c.lod) << c.asked;
  }
}

// The count is set to 8 first so that the drop to 3 on Low is visible. Mid then leaves the stored
// 3 alone instead of bringing in a number of its own.
TEST_F(QualityTest, LowWithNewTrafficSetsThreeAndMidKeepsThemUntilChanged) {
  auto* traffic = world.add<TestTraffic>("Traffic");
  QualityManager::SetCountVehicles(8);
  quality->ChangeQuality(QualityLvls::Low, false);
  EXPECT_EQ(QualityManager::CountVehicles(), 3);
  EXPECT_EQ(QualityManager::CountPedestrians(), 3);
  EXPECT_EQ(traffic->vehicles, 3);
  quality->ChangeQuality(QualityLvls::Mid, false);
  EXPECT_EQ(QualityManager::CountVehicles(), 3);
  EXPECT_EQ(traffic->pedestrians, 3);
}

// 42 comes back as 10 and -1 as 3, the two ends of the accepted range. The vehicle setter throws
// here, yet the clamped count is stored and the exception does not reach the caller.
TEST_F(QualityTest, TrafficCountsAreStoredClampedAndATrafficErrorIsSwallowed) {
  auto* traffic = world.add<TestTraffic>("Traffic");
  traffic->fail = true;
  QualityManager::SetCountVehicles(42);
  QualityManager::SetCountPedestrians(-1);
  EXPECT_EQ(QualityManager::CountVehicles(), 10);
  EXPECT_EQ(QualityManager::CountPedestrians(), 3);
}

// 333.9 loses its fraction for the camera as well as for the profile. The fog end is derived from
// the cut value: 333 / 2 = 166.5, not 166.95.
TEST_F(QualityTest, CameraClippingTakesTheWholePartAndMovesTheFog) {
  quality->ChangeQuality(7, false);
  quality->ChangeCameraCliping(333.9f);
  EXPECT_FLOAT_EQ(camera->farClipPlane, 333.0f);
  EXPECT_EQ(stored("FarClipPlane"), 333);
  EXPECT_FLOAT_EQ(vg::RenderSettings::get().fogEndDistance, 166.5f);
}

// The start level is Low, so the High button first shows its off object. UpdateState is called by
// hand only once; after the click and after the switch to Ultra the button has to refresh by
// itself.
TEST_F(QualityTest, ButtonsShowTheCurrentLevelAndPickTheirOwn) {
  vg::SceneObject* on = world.create("On");
  vg::SceneObject* off = world.create("Off");
  auto* button = world.add<QualityButton>("HighButton");
  button->QualityLvl = QualityLvls::High;
  button->ApplyNow = false;
  button->OnStateObject = on;
  button->OffStateObject = off;
  button->UpdateState();
  EXPECT_FALSE(on->activeSelf());
  EXPECT_TRUE(off->activeSelf());
  button->OnClick();
  EXPECT_TRUE(on->activeSelf());
  EXPECT_FALSE(off->activeSelf());
  quality->ChangeQuality(QualityLvls::Ultra, false);
  EXPECT_FALSE(on->activeSelf());
}

TEST_F(QualityTest, SliderFollowsTheStoredFarPlaneAndOnlyStoresWithoutApplyNow) {
  vg::SceneObject* root = world.create("FarPlane");
  // The root stays inactive until the child slider exists and ApplyNow is cleared, so activation
  // finds a complete setup.
  root->setActive(false);
  vg::SceneObject* s = world.create("Slider", root);
  auto* slider = s->addComponent<vg::Slider>();
  auto* qs = root->addComponent<QualitySlider>();
  qs->ApplyNow = false;
  root->setActive(true);
  EXPECT_FLOAT_EQ(slider->minValue, 100.0f);
  EXPECT_FLOAT_EQ(slider->maxValue, 650.0f);
  EXPECT_FLOAT_EQ(slider->value(), 100.0f);
  quality->ChangeQuality(9, false);
  // No time has passed and nobody touched the slider, so the move to 650 comes from the quality
  // change itself.
  EXPECT_FLOAT_EQ(slider->value(), 650.0f);
  slider->setValue(400.0f);
  EXPECT_EQ(stored("FarClipPlane"), 400);
  // Storing 400 leaves the camera at its start value of 100. Once ApplyNow is set, the next slider
  // move reaches the camera without any world time.
  EXPECT_FLOAT_EQ(camera->farClipPlane, 100.0f);
  qs->ApplyNow = true;
  slider->setValue(500.0f);
  EXPECT_FLOAT_EQ(camera->farClipPlane, 500.0f);
}

// A camera manager whose view camera is not the main camera: the far plane goes to the
// view camera and the main camera keeps its own.
class QualityWithCameraManagerTest : public QualityTest {
 protected:
  // The base fixture has already run its start-up apply, so mainFarPlane records the settled value
  // of the main camera. The view camera gets 1000, which differs from it, so a write to the wrong
  // camera shows up. The manager object is inactive while viewCamera is assigned, so the camera is
  // in place on activation.
  QualityWithCameraManagerTest() {
    vg::SceneObject* rig = world.create("CameraRig");
    vg::SceneObject* view = world.create("ViewCamera", rig);
    viewCamera = view->addComponent<vg::Camera>();
    viewCamera->farClipPlane = 1000.0f;
    vg::SceneObject* managerObject = world.create("CameraManager", rig);
    managerObject->setActive(false);
    manager = managerObject->addComponent<Game::Character::CameraManager>();
    manager->viewCamera = viewCamera;
    managerObject->setActive(true);
    mainFarPlane = camera->farClipPlane;
  }

  vg::Camera* viewCamera = nullptr;
  Game::Character::CameraManager* manager = nullptr;
  float mainFarPlane = 0.0f;
};

// GameCamera is asserted first, because the far-plane checks mean little if the wrong camera was
// picked. The main camera must keep its recorded value while the view camera takes 420.
TEST_F(QualityWithCameraManagerTest, TheSliderSetsTheFarPlaneOfTheViewCamera) {
  ASSERT_EQ(QualityManager::GameCamera(), viewCamera);
  vg::SceneObject* root = world.create("FarPlane");
  vg::SceneObject* s = world.create("Slider", root);
  auto* slider = s->addComponent<vg::Slider>();
  auto* qs = root->addComponent<QualitySlider>();
  qs->ApplyNow = true;
  slider->setValue(420.0f);
  EXPECT_FLOAT_EQ(viewCamera->farClipPlane, 420.0f);
  EXPECT_FLOAT_EQ(camera->farClipPlane, mainFarPlane);
  EXPECT_EQ(stored("FarClipPlane"), 420);
}

TEST_F(QualityWithCameraManagerTest, AQualityChangeLandsOnTheViewCamera) {
  quality->ChangeQuality(9, true);
  // Just past the two-second delay, so the deferred apply has run and must have looked up the view
  // camera.
  world.seconds(2.1f);
  EXPECT_FLOAT_EQ(viewCamera->farClipPlane, 650.0f);
  EXPECT_FLOAT_EQ(camera->farClipPlane, mainFarPlane);
}

// Deactivating the manager object does not bring the main camera back into use; the view camera
// still receives the far plane.
TEST_F(QualityWithCameraManagerTest, AnInactiveManagerStillCounts) {
  manager->object().setActive(false);
  quality->ChangeCameraCliping(300.0f);
  EXPECT_FLOAT_EQ(viewCamera->farClipPlane, 300.0f);
  EXPECT_FLOAT_EQ(camera->farClipPlane, mainFarPlane);
}

// The manager exists but has no camera to offer, so the main camera takes the 300 and the old view
// camera keeps its 1000.
TEST_F(QualityWithCameraManagerTest, AManagerWithoutACameraFallsBackToTheMainCamera) {
  manager->viewCamera = nullptr;
  quality->ChangeCameraCliping(300.0f);
  EXPECT_FLOAT_EQ(camera->farClipPlane, 300.0f);
  EXPECT_FLOAT_EQ(viewCamera->farClipPlane, 1000.0f);
}

// Here CameraManager::Instance returns null when there is none, unlike QualityManager::Instance,
// which throws.
TEST_F(QualityTest, WithoutACameraManagerTheMainCameraIsUsed) {
  EXPECT_EQ(Game::Character::CameraManager::Instance(), nullptr);
  EXPECT_EQ(QualityManager::GameCamera(), camera);
  quality->ChangeCameraCliping(275.0f);
  EXPECT_FLOAT_EQ(camera->farClipPlane, 275.0f);
}

// The traffic caps reach whoever implements ITrafficLimits, and only them.
TEST_F(QualityTest, TrafficCapsReachARegisteredImplementation) {
  auto* traffic = world.add<TestTraffic>("Traffic");
  QualityManager::SetCountVehicles(7);
  QualityManager::SetCountPedestrians(9);
  EXPECT_EQ(traffic->vehicles, 7);
  EXPECT_EQ(traffic->pedestrians, 9);
  // Applied again with the stored counts by a quality change that keeps the traffic.
  traffic->vehicles = traffic->pedestrians = 0;
  // The fields were just zeroed, so they can return to 7 and 9 only if the stored caps are sent
  // again.
  quality->SetQuality(8, 450, false, false);
  EXPECT_EQ(traffic->vehicles, 7);
  EXPECT_EQ(traffic->pedestrians, 9);
}

// The counts are written straight to the profile, bypassing the setters, so the traffic can learn
// them only from the new manager's start. The scene is inactive until both components are in it.
TEST_F(QualityTest, AManagerStartingAppliesTheStoredCapsToTheTraffic) {
  BaseProfile::StoreValue<int>(8, "MaxCountVehicles");
  BaseProfile::StoreValue<int>(4, "MaxCountPedestrians");
  vg::SceneObject* scene = world.create("NextScene");
  scene->setActive(false);
  auto* traffic = world.create("Traffic", scene)->addComponent<TestTraffic>();
  scene->addComponent<QualityManager>();
  scene->setActive(true);
  world.frames(1);  // the new manager's start
  EXPECT_EQ(traffic->vehicles, 8);
  EXPECT_EQ(traffic->pedestrians, 4);
}

// Setters and the Low preset work with no listener in the world: Low still resets both counts to
// 3, and a later 6 is stored as usual. The static counter proves that no TestTraffic was called.
TEST_F(QualityTest, WithoutAnImplementationTheCapsAreOnlyStored) {
  ASSERT_TRUE(world.engine().findObjectsOfType<ITrafficLimits>(true).empty());
  TestTraffic::told = 0;
  QualityManager::SetCountVehicles(6);
  QualityManager::SetCountPedestrians(12);
  quality->ChangeQuality(QualityLvls::Low, false);
  EXPECT_EQ(QualityManager::CountVehicles(), 3);
  EXPECT_EQ(QualityManager::CountPedestrians(), 3);
  QualityManager::SetCountVehicles(6);
  EXPECT_EQ(QualityManager::CountVehicles(), 6);
  EXPECT_EQ(TestTraffic::told, 0);
}

// The throw from one object is contained per object, so the healthy one still gets 5. The failing
// one gets its pedestrian cap too, since an earlier error does not exclude it from later calls.
TEST_F(QualityTest, AFailingImplementationDoesNotStopTheOthers) {
  auto* failing = world.add<TestTraffic>("BrokenTraffic");
  failing->fail = true;
  auto* healthy = world.add<TestTraffic>("Traffic");
  QualityManager::SetCountVehicles(5);
  QualityManager::SetCountPedestrians(6);
  EXPECT_EQ(healthy->vehicles, 5);
  EXPECT_EQ(healthy->pedestrians, 6);
  EXPECT_EQ(failing->pedestrians, 6);
  EXPECT_EQ(QualityManager::CountVehicles(), 5);
}

// After destroyImmediate the traffic pointer must not be read any more, so the static counter is
// used to show that no call arrived.
TEST_F(QualityTest, ADestroyedImplementationIsNoLongerTold) {
  auto* traffic = world.add<TestTraffic>("Traffic");
  QualityManager::SetCountVehicles(4);
  EXPECT_EQ(traffic->vehicles, 4);
  world.engine().destroyImmediate(&traffic->object());
  TestTraffic::told = 0;
  QualityManager::SetCountVehicles(9);
  QualityManager::SetCountPedestrians(9);
  EXPECT_EQ(TestTraffic::told, 0);
  EXPECT_EQ(QualityManager::CountVehicles(), 9);
}

TEST(QualityManagerAccess, WithoutAManagerTheAccessorThrowsItsText) {
  vg::TestWorld world;
  try {
    QualityManager::Instance();
    // FAIL records a failure and leaves the test, so this line is reached only when the accessor
    // did not throw.
    FAIL();
  } catch (const std::exception& e) {
    EXPECT_STREQ(e.what(), "QualityManager is not initialized");
  }
}

}  // namespace

// A settings click with no quality manager in the scene changes nothing and does not throw.
TEST(QualityButtonAlone, AClickWithoutAManagerIsIgnoredWithAWarning) {
  vg::TestWorld world;
  ASSERT_FALSE(QualityManager::Exists());
  auto* button = world.add<QualityButton>("UltraButton");
  button->QualityLvl = QualityLvls::Ultra;
  EXPECT_NO_THROW(button->OnClick());
  EXPECT_TRUE(world.log().containsAt(vg::LogLevel::Warning, "no QualityManager"));
  // The click must not create a manager as a side effect either.
  EXPECT_FALSE(QualityManager::Exists());
}
