#include <gtest/gtest.h>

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

class TestTraffic : public vg::Component, public ITrafficLimits {
  VG_TYPE(TestTraffic)
 public:
  int vehicles = 0, pedestrians = 0;
  bool fail = false;
  void SetMaxCountVehicles(int c) override {
    if (fail) throw std::runtime_error("traffic not ready");
    vehicles = c;
  }
  void SetMaxCountPedestrians(int c) override { pedestrians = c; }
};
void TestTraffic::describe(vg::TypeBuilder<TestTraffic>&) {}
VG_REGISTER(TestTraffic, "QualityTestTraffic")

class QualityTest : public ::testing::Test {
 protected:
  QualityTest() {
    auto* cam = world.create("Main Camera");
    cam->setTag("MainCamera");
    camera = cam->addComponent<vg::Camera>();
    quality = world.add<QualityManager>("QualityManager");
    world.frames(1);
    world.seconds(3.5f);  // the start-up apply has landed
  }
  int stored(const char* key) { return BaseProfile::ResolveValue<int>(key, -1); }

  vg::TestWorld world;
  vg::Camera* camera = nullptr;
  QualityManager* quality = nullptr;
};

TEST_F(QualityTest, FirstStartAppliesTheLowDefaults) {
  EXPECT_EQ(stored("QualityLevel"), 6);
  EXPECT_EQ(stored("FarClipPlane"), 100);
  EXPECT_EQ(vg::QualitySettings::get().level(), 6);
  EXPECT_FLOAT_EQ(camera->farClipPlane, 100.0f);
  EXPECT_FALSE(vg::RenderSettings::get().fog);
  EXPECT_EQ(QualityManager::QualityLvl(), QualityLvls::Low);
}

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
  EXPECT_FLOAT_EQ(vg::RenderSettings::get().fogEndDistance, 225.0f);
}

TEST_F(QualityTest, LevelsMapToFarPlanesAndShaderDetail) {
  struct Case {
    int asked, level, farPlane, lod;
  } cases[] = {{7, 7, 250, 700}, {8, 8, 450, 800}, {9, 9, 650, 900}, {6, 6, 100, 600},
               {3, 6, 100, 600}, {12, 6, 100, 600}};
  for (const Case& c : cases) {
    quality->ChangeQuality(c.asked, false);
    EXPECT_EQ(stored("QualityLevel"), c.level) << c.asked;
    EXPECT_EQ(stored("FarClipPlane"), c.farPlane) << c.asked;
    EXPECT_EQ(QualityManager::m_ShaderLod, c.lod) << c.asked;
    EXPECT_EQ(vg::Shader::globalMaximumLOD(), c.lod) << c.asked;
  }
}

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

TEST_F(QualityTest, TrafficCountsAreStoredClampedAndATrafficErrorIsSwallowed) {
  auto* traffic = world.add<TestTraffic>("Traffic");
  traffic->fail = true;
  QualityManager::SetCountVehicles(42);
  QualityManager::SetCountPedestrians(-1);
  EXPECT_EQ(QualityManager::CountVehicles(), 10);
  EXPECT_EQ(QualityManager::CountPedestrians(), 3);
}

TEST_F(QualityTest, CameraClippingTakesTheWholePartAndMovesTheFog) {
  quality->ChangeQuality(7, false);
  quality->ChangeCameraCliping(333.9f);
  EXPECT_FLOAT_EQ(camera->farClipPlane, 333.0f);
  EXPECT_EQ(stored("FarClipPlane"), 333);
  EXPECT_FLOAT_EQ(vg::RenderSettings::get().fogEndDistance, 166.5f);
}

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
  EXPECT_FLOAT_EQ(slider->value(), 650.0f);
  slider->setValue(400.0f);
  EXPECT_EQ(stored("FarClipPlane"), 400);
  EXPECT_FLOAT_EQ(camera->farClipPlane, 100.0f);
  qs->ApplyNow = true;
  slider->setValue(500.0f);
  EXPECT_FLOAT_EQ(camera->farClipPlane, 500.0f);
}

TEST(QualityManagerAccess, WithoutAManagerTheAccessorThrowsItsText) {
  vg::TestWorld world;
  try {
    QualityManager::Instance();
    FAIL();
  } catch (const std::exception& e) {
    EXPECT_STREQ(e.what(), "QualityManager is not initialized");
  }
}

}  // namespace
