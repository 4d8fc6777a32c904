// A camera flying across the demo city at 30 m/s: sectors switch on ahead of
// it and off behind it, and the stashed city objects follow their sectors.
#include <gtest/gtest.h>

#include <algorithm>
#include <set>

#include "controls_camera/CameraManager.h"
#include "core/BaseProfile.h"
#include "core/CityObject.h"
#include "core/SectorManager.h"
#include "engine/core/SceneManager.h"
#include "engine/testing/TestWorld.h"

namespace {

TEST(CityFlyThrough, SectorsAndStashedObjectsFollowAFastViewer) {
  vg::log::setLevel(vg::LogLevel::Warning);
  vg::TestWorld world;
  BaseProfile::StoreValue(true, "PerformanceDetected");
  ASSERT_TRUE(world.engine().scenes().loadScene("Game"));
  vg::SceneObject* camera = world.engine().findWithTag("MainCamera");
  ASSERT_NE(camera, nullptr);
  // The test flies the camera itself: the camera manager would follow the hero.
  auto* cameras = Game::Character::CameraManager::Instance();
  ASSERT_NE(cameras, nullptr);
  cameras->setEnabled(false);
  ASSERT_TRUE(SectorManager::Exists());
  auto& sectors = SectorManager::Instance();

  std::set<int> activated, deactivated;
  sectors.AddOnActivateListener(
      [&](const std::vector<int>& s) { activated.insert(s.begin(), s.end()); });
  sectors.AddOnDeactivateListener(
      [&](const std::vector<int>& s) { deactivated.insert(s.begin(), s.end()); });

  // Along a street from the south-west corner to the north-east, 30 m/s.
  const vg::Vec3 from{-290, 20, -290}, to{290, 20, 290};
  const float seconds = vg::distance(from, to) / 30.0f;
  camera->transform().setPosition(from);
  world.frames(5);
  const int frames = static_cast<int>(seconds * 60.0f);
  for (int i = 0; i <= frames; ++i) {
    camera->transform().setPosition(vg::lerp(from, to, static_cast<float>(i) / frames));
    world.engine().frame(1.0f / 60.0f);
  }
  world.seconds(3.0f);  // a last check at the end point

  EXPECT_GE(activated.size(), 6u);
  EXPECT_GE(deactivated.size(), 3u);
  const int start = sectors.GetSector(from);
  const int end = sectors.GetSector(to);
  ASSERT_GE(start, 0);
  ASSERT_GE(end, 0);
  auto active = sectors.GetAllActiveSectors();
  EXPECT_NE(std::find(active.begin(), active.end(), end), active.end());
  EXPECT_EQ(std::find(active.begin(), active.end(), start), active.end());
  EXPECT_TRUE(sectors.IsInActiveSector(to));
  EXPECT_FALSE(sectors.IsInActiveSector(from));

  // Stashed objects are shown exactly in the active sectors.
  int checked = 0, wrong = 0;
  for (CityObject* o : world.engine().findObjectsOfType<CityObject>(true)) {
    const bool shouldShow = sectors.IsInActiveSector(o->transform().position());
    ++checked;
    if (o->object().activeInHierarchy() != shouldShow) ++wrong;
  }
  EXPECT_GT(checked, 100);
  EXPECT_EQ(wrong, 0);
}

}  // namespace
