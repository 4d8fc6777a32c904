/*
 * Checks that pausing mutes game sounds and resuming restores them, even when no sound manager
 * exists yet at either moment. The instance is dropped before each call, so both have to create
 * one, and the volume of 0.5 must come back from the stored profile.
 */
#include <gtest/gtest.h>

#include "core/BaseProfile.h"
#include "core/GameplayUtils.h"
#include "core/SoundManager.h"
#include "engine/core/Time.h"
#include "engine/testing/TestWorld.h"

namespace {

TEST(PauseMute, APauseBeforeAnySoundMakesTheSoundManagerAndMutesGameSounds) {
  vg::TestWorld world;
  GameplayUtils::Reset();
  SoundManager::ResetInstance();
  BaseProfile::SetSoundVolume(0.5f);
  // Taken after the volume is set, so that only saves caused by the pause are counted.
  int64_t saves = world.engine().prefs().saveCount();

  GameplayUtils::PauseGame();
  EXPECT_TRUE(SoundManager::instance().GameSoundMuted());
  EXPECT_EQ(SoundManager::instance().GetEffectiveValueByType(SoundManager::SoundType::GameSound),
            0.0f);
  EXPECT_GT(world.engine().prefs().saveCount(), saves);  // the mute re-sends and stores the volume

  SoundManager::ResetInstance();
  GameplayUtils::ResumeGame();
  EXPECT_FALSE(SoundManager::instance().GameSoundMuted());
  EXPECT_EQ(SoundManager::instance().GetEffectiveValueByType(SoundManager::SoundType::GameSound),
            0.5f);
  EXPECT_FLOAT_EQ(vg::Time::timeScale(), 1.0f);
  SoundManager::ResetInstance();
}

}  // namespace
