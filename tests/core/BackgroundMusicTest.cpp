/*
 * Tests the menu music, a single object that survives scene loads and picks its next clip in the
 * fixed step. Whether it plays depends on the loaded scene and a stored flag, so the tests change
 * those and run a fixed step before looking at the audio source. Volume changes are read at once,
 * with no step between.
 */
#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "core/BackgroundMusic.h"
#include "core/BaseProfile.h"
#include "core/GameplayUtils.h"
#include "core/SoundManager.h"
#include "engine/core/SceneManager.h"
#include "engine/math/Random.h"
#include "engine/testing/TestWorld.h"

namespace {

class BackgroundMusicTest : public ::testing::Test {
 protected:
  BackgroundMusicTest() {
    GameplayUtils::Reset();
    SoundManager::ResetInstance();
    world.engine().scenes().registerScene("Menu", R"({"objects": []})");
    world.engine().scenes().registerScene("Game", R"({"objects": []})");
  }
  ~BackgroundMusicTest() override {
    SoundManager::ResetInstance();
    GameplayUtils::Reset();
  }

  BackgroundMusic* make(float factor = 1.0f) {
    auto* o = world.create("BackgroundMusic");
    // Inactive while the clips and factor are set, so the component wakes with them in place.
    o->setActive(false);
    o->addComponent<vg::AudioSource>()->playOnAwake = false;
    auto* music = o->addComponent<BackgroundMusic>();
    music->Clips = {"MusicLoop", "EngineHum"};
    music->MusicVolumeFactor = factor;
    o->setActive(true);
    return music;
  }
  void load(const char* scene) {
    world.engine().scenes().loadScene(scene);
    world.frames(1);
  }

  vg::TestWorld world;
};

TEST_F(BackgroundMusicTest, PlaysOnlyInTheMenuOnceTheBenchmarkIsDone) {
  struct Case {
    const char* scene;
    std::optional<bool> detected;
    bool plays;
  };
  // One instance runs through these in order, so the second case also shows music that was playing
  // being stopped. An empty optional means the key is deleted, which counts as not done.
  const std::vector<Case> cases{{"Menu", true, true},
                                {"Menu", false, false},
                                {"Menu", std::nullopt, false},
                                {"Game", true, false}};
  BackgroundMusic* music = make();
  for (const auto& c : cases) {
    if (c.detected)
      BaseProfile::StoreValue(*c.detected, BackgroundMusic::PerformanceDetectedKey);
    else
      BaseProfile::ClearValue(BackgroundMusic::PerformanceDetectedKey);
    load(c.scene);
    world.fixedSteps(1);
    ASSERT_EQ(BackgroundMusic::instance(), music) << "kept across loads";
    EXPECT_EQ(music->GetAudioSource()->isPlaying(), c.plays) << c.scene;
  }
}

TEST_F(BackgroundMusicTest, NeverPlaysTheSameClipTwiceInARow) {
  BaseProfile::StoreValue(true, BackgroundMusic::PerformanceDetectedKey);
  BackgroundMusic* music = make();
  load("Menu");
  vg::Random::seed(11);
  std::string previous;
  for (int i = 0; i < 20; ++i) {
    // Stopping the source makes the next step choose again; with two clips the names must
    // alternate.
    music->GetAudioSource()->stop();
    world.fixedSteps(1);
    const std::string now = music->GetAudioSource()->clipName;
    EXPECT_NE(now, previous) << i;
    previous = now;
  }
}

TEST_F(BackgroundMusicTest, SecondCopyRemovesItself) {
  BackgroundMusic* first = make();
  BackgroundMusic* second = make();
  // The Ref turns false once the object is destroyed, where the raw pointer would dangle.
  vg::Ref<vg::SceneObject> secondObject(&second->object());
  world.frames(1);
  EXPECT_EQ(BackgroundMusic::instance(), first);
  EXPECT_FALSE(secondObject);
}

TEST_F(BackgroundMusicTest, VolumeIsTheFactorTimesTheMusicValueFromTheStart) {
  SoundManager::instance().SetMusicValue(0.8f);
  BackgroundMusic* music = make(0.5f);
  // 0.5 * 0.8 = 0.4, and further down 0.5 * 0.6 = 0.3.
  EXPECT_FLOAT_EQ(music->GetAudioSource()->volume, 0.4f);
  SoundManager::instance().SetMusicValue(0.6f);
  EXPECT_FLOAT_EQ(music->GetAudioSource()->volume, 0.3f);
  SoundManager::instance().SetMusicMuted(true);
  EXPECT_FLOAT_EQ(music->GetAudioSource()->volume, 0.0f);
}

}  // namespace
