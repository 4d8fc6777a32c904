/*
 * Follows volume changes from the stored profile through the SoundManager to its listeners. The
 * manager starts from the stored values, writes changes back, and tells the listeners of each
 * channel their new value, which pause and the mute switches can turn to zero. The manager and the
 * pause state are shared by the whole process, so the fixture resets both before and after each
 * test.
 */
#include <gtest/gtest.h>

#include <optional>
#include <vector>

#include "core/BaseProfile.h"
#include "core/GameplayUtils.h"
#include "core/SoundManager.h"
#include "engine/testing/TestWorld.h"

namespace {

using Type = SoundManager::SoundType;

class SoundManagerTest : public ::testing::Test {
 protected:
  // The world is a member, so it already exists when this body runs and still exists during the
  // resets in the destructor.
  SoundManagerTest() {
    GameplayUtils::Reset();
    SoundManager::ResetInstance();
  }
  ~SoundManagerTest() override {
    SoundManager::ResetInstance();
    GameplayUtils::Reset();
  }
  // The last value each listener received, none when it was not told.
  struct Heard {
    std::optional<float> sound, game, music;
  };
  void listen() {
    // The callbacks share ownership of the record, so it stays valid for as long as the manager
    // holds them. A later listen() starts a new record.
    auto heard = std::make_shared<Heard>();
    heard_ = heard;
    auto& s = SoundManager::instance();
    s.AddValueChangeByType(Type::Sound, [heard](float v) { heard->sound = v; });
    s.AddValueChangeByType(Type::GameSound, [heard](float v) { heard->game = v; });
    s.AddValueChangeByType(Type::Music, [heard](float v) { heard->music = v; });
  }
  const Heard& heard() const { return *heard_; }

  vg::TestWorld world;
  std::shared_ptr<Heard> heard_;
};

TEST_F(SoundManagerTest, StartsFromTheStoredVolumesAndStoresEveryChange) {
  BaseProfile::SetSoundVolume(0.3f);
  BaseProfile::SetMusicVolume(0.4f);
  // The volumes are stored before this call because it creates the manager, which reads them at
  // that point.
  auto& s = SoundManager::instance();
  EXPECT_FLOAT_EQ(s.GetSoundValue(), 0.3f);
  EXPECT_FLOAT_EQ(s.GetValueByType(Type::Music), 0.4f);

  s.SetValueByType(0.6f, Type::Sound);
  s.SetValueByType(0.7f, Type::Music);
  EXPECT_FLOAT_EQ(BaseProfile::SoundVolume(), 0.6f);
  EXPECT_FLOAT_EQ(BaseProfile::MusicVolume(), 0.7f);
}

TEST_F(SoundManagerTest, PauseSendsZeroToGameSoundsAndResumeTheValueRewritingTheStoredVolume) {
  SoundManager::instance().SetSoundValue(0.7f);
  listen();

  BaseProfile::SetSoundVolume(0.2f);  // stale store: the pause writes it again
  GameplayUtils::PauseGame();
  EXPECT_EQ(heard().game, 0.0f);
  EXPECT_EQ(heard().sound, 0.7f);
  EXPECT_FLOAT_EQ(BaseProfile::SoundVolume(), 0.7f);

  BaseProfile::SetSoundVolume(0.2f);
  GameplayUtils::ResumeGame();
  EXPECT_EQ(heard().game, 0.7f);
  EXPECT_FLOAT_EQ(BaseProfile::SoundVolume(), 0.7f);
}

TEST_F(SoundManagerTest, EachSwitchSilencesOnlyItsOwnListeners) {
  struct Case {
    const char* name;
    void (SoundManager::*set)(bool);
    Heard expected;
  };
  // Muting all sounds still calls the game listeners, with the unchanged 0.5. An empty entry means
  // no call at all, which also shows that adding a listener does not call it.
  const std::vector<Case> cases{
      {"all sounds", &SoundManager::SetSoundMuted, {0.0f, 0.5f, std::nullopt}},
      {"game sounds", &SoundManager::SetGameSoundMuted, {0.5f, 0.0f, std::nullopt}},
      {"music", &SoundManager::SetMusicMuted, {std::nullopt, std::nullopt, 0.0f}},
  };
  for (const auto& c : cases) {
    // A fresh manager drops the switch and the listeners left by the case before.
    SoundManager::ResetInstance();
    auto& s = SoundManager::instance();
    s.SetSoundValue(0.5f);
    s.SetMusicValue(0.25f);
    listen();
    (s.*c.set)(true);
    EXPECT_EQ(heard().sound, c.expected.sound) << c.name;
    EXPECT_EQ(heard().game, c.expected.game) << c.name;
    EXPECT_EQ(heard().music, c.expected.music) << c.name;
  }
}

TEST_F(SoundManagerTest, ListenerOfAnUnknownTypeIsNotAdded) {
  auto& s = SoundManager::instance();
  // The value 7 matches no channel; the returned id 0 reports that nothing was added.
  EXPECT_EQ(s.AddValueChangeByType(static_cast<Type>(7), [](float) {}), 0u);
  EXPECT_TRUE(s.SoundChanged.empty() && s.GameSoundChanged.empty() && s.MusicChanged.empty());
}

}  // namespace
