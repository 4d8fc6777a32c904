// The packaged scenes' sounds: the menu music and the city ambience play their
// authored clips, and every source follows the stored volumes (0 is silence).
#include <gtest/gtest.h>

#include <string>

#include "core/AmbientSoundPoint.h"
#include "core/BackgroundMusic.h"
#include "core/BaseProfile.h"
#include "core/GameplayUtils.h"
#include "core/SoundManager.h"
#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/core/SceneManager.h"
#include "engine/core/SceneObject.h"
#include "engine/testing/TestWorld.h"

namespace {

// The profile volumes for one run of the suite.
struct Stored {
  float sound, music;
};

// Each test loads a packaged scene after the volumes are stored, so the sources must pick them up
// from the profile while the scene starts. The static managers are reset on both sides of a test,
// since they outlive the world.
class SceneSounds : public ::testing::TestWithParam<Stored> {
 protected:
  SceneSounds() {
    vg::log::setLevel(vg::LogLevel::Warning);
    GameplayUtils::Reset();
    SoundManager::ResetInstance();
    BaseProfile::StoreValue(true, "PerformanceDetected");
    BaseProfile::SetSoundVolume(GetParam().sound);
    BaseProfile::SetMusicVolume(GetParam().music);
  }
  ~SceneSounds() override {
    SoundManager::ResetInstance();
    GameplayUtils::Reset();
  }
  // Playing and loud enough to hear.
  static bool audible(const vg::AudioSource& s) { return s.isPlaying() && s.volume > 1e-4f; }

  vg::TestWorld world;
};

// The source volume is the music object's own factor times the stored volume. At a stored 0 the
// product is 0 and audible turns false, whether or not the source is playing.
TEST_P(SceneSounds, TheMenuMusicPlaysItsThemeAtTheStoredMusicVolume) {
  ASSERT_TRUE(world.engine().scenes().loadScene("Menu"));
  world.seconds(0.5f);
  BackgroundMusic* music = BackgroundMusic::instance();
  ASSERT_NE(music, nullptr);
  vg::AudioSource* source = music->GetAudioSource();
  ASSERT_NE(source, nullptr);
  ASSERT_NE(source->clip(), nullptr);
  EXPECT_TRUE(source->clip()->valid());
  EXPECT_GT(source->clip()->length(), 4.0f);
  EXPECT_EQ(audible(*source), GetParam().music > 0.0f);
  EXPECT_NEAR(source->volume, music->MusicVolumeFactor * GetParam().music, 1e-5f);
}

// The ambience source must hold a looping clip in both runs, and the zone counts as playing even
// when silent; only audibility depends on the stored volume. The hero's source has a base volume
// of 0.6, so a stored 0.8 gives 0.48.
TEST_P(SceneSounds, TheGameHasTheCityAmbienceAndTheHeroAtTheStoredSoundVolume) {
  ASSERT_TRUE(world.engine().scenes().loadScene("Game"));
  world.seconds(3.0f);  // the zone starts half a second in, then fades up
  vg::SceneObject* city = world.engine().find("CityAmbience");
  ASSERT_NE(city, nullptr);
  auto* zone = city->getComponent<AmbientSoundPoint>();
  ASSERT_NE(zone, nullptr);
  EXPECT_TRUE(zone->IsPlaing());
  vg::SceneObject* point = world.engine().find("AudioSorses/CityAmbience_0");
  ASSERT_NE(point, nullptr);
  auto* bed = point->getComponent<vg::AudioSource>();
  ASSERT_NE(bed, nullptr);
  ASSERT_NE(bed->clip(), nullptr);
  EXPECT_TRUE(bed->clip()->valid());
  EXPECT_TRUE(bed->loop);
  EXPECT_EQ(audible(*bed), GetParam().sound > 0.0f) << bed->volume;

  vg::SceneObject* hero = world.engine().findWithTag("Player");
  ASSERT_NE(hero, nullptr);
  auto* steps = hero->getComponent<vg::AudioSource>();
  ASSERT_NE(steps, nullptr);
  EXPECT_NEAR(steps->volume, 0.6f * GetParam().sound, 1e-5f);
}

INSTANTIATE_TEST_SUITE_P(Volumes, SceneSounds,
                         ::testing::Values(Stored{0.0f, 0.0f}, Stored{0.8f, 0.5f}),
                         [](const auto& info) {
                           // The suffix comes from the sound volume alone, which is enough to keep
                           // the two names distinct.
                           return info.param.sound == 0.0f ? std::string("Silent")
                                                           : std::string("Audible");
                         });

}  // namespace
