/*
 * Opens the sound templates by name and checks that they hold the components the sound code looks
 * up and that the clips listed in them load as valid audio.
 */
#include <gtest/gtest.h>

#include "core/AmbientSoundPoint.h"
#include "core/BackgroundMusic.h"
#include "core/PointSoundManager.h"
#include "core/RadioManager.h"
#include "core/SoundManager.h"
#include "engine/core/Templates.h"
#include "engine/testing/TestWorld.h"

// The packaged sound templates load and name clips that exist.
TEST(SoundData, TemplatesLoadWithPlayableClips) {
  vg::TestWorld world;
  auto& t = world.engine().templates();
  for (const char* name : {"PointSound", "PointSound3D", "AmbientPointSource"})
    EXPECT_NE(t.get(name), nullptr) << name;
  auto* points = t.get("PointSoundManager")->getComponent<PointSoundManager>();
  ASSERT_NE(points, nullptr);
  // The count is pinned, so adding or removing a clip in the template means changing this number
  // too.
  EXPECT_EQ(points->AudioClips.size(), 18u);
  for (const auto& c : points->AudioClips)
    EXPECT_TRUE(vg::AudioClip::load(c.clip)->valid()) << c.name;
  auto* radio = t.get("RadioManager")->getComponent<RadioManager>();
  ASSERT_NE(radio, nullptr);
  for (const auto& s : radio->Stations)
    for (const auto& clip : s.AudioClips) EXPECT_TRUE(vg::AudioClip::load(clip)->valid()) << clip;
  EXPECT_NE(t.get("BackgroundMusic")->getComponent<BackgroundMusic>(), nullptr);
  EXPECT_NE(t.get("AmbientZone")->getComponent<AmbientSoundPoint>(), nullptr);
  // The manager is shared by the whole process; dropping it here keeps this test's instance from
  // reaching later ones.
  SoundManager::ResetInstance();
}
