/*
 * Tests how LevelManager turns experience into levels. Points go into the wallet, and for each
 * threshold reached the manager subtracts it, gives an upgrade point, raises the level up to the
 * top one and works out the next threshold. Level, experience and points live in
 * PlayerInfoManager, so the wallet is added before the manager, which reads the stored level in
 * awake.
 */
#include <gtest/gtest.h>

#include <string>

#include "economy/LevelManager.h"
#include "economy/PlayerInfoManager.h"
#include "engine/core/Engine.h"
#include "engine/core/SceneObject.h"
#include "engine/testing/TestWorld.h"

namespace {

struct Levels : ::testing::Test {
  vg::TestWorld world;
  PlayerInfoManager* wallet = nullptr;
  LevelManager* levels = nullptr;
  void SetUp() override {
    wallet = world.add<PlayerInfoManager>("Wallet");
    levels = world.add<LevelManager>("Levels");
  }
};

TEST_F(Levels, EachLevelNeedsTenPercentMoreThanTheLast) {
  struct Case {
    int level;
    // Each threshold is 1.1 times the last, with the fraction dropped: level 4 needs 1000 * 1.1^4
    // = 1464.1, so 1464.
    int need;
  } cases[] = {{0, 1000}, {1, 1100}, {2, 1210}, {3, 1331}, {4, 1464}};
  for (const Case& c : cases)
    EXPECT_EQ(levels->CalculateExpForLvl(c.level, 1000), c.need) << "level " << c.level;
  // A new player starts at level 1, so the first threshold is 1100 and not 1000.
  EXPECT_EQ(levels->ExpForNextLevel, 1100);
}

TEST_F(Levels, TwoThousandFiveHundredExperienceGivesTwoLevelsAndCarriesTheRest) {
  int levelUps = 0;
  levels->OnLevelUpAction.add([&] { ++levelUps; });
  // 2500 - 1100 leaves 1400 at level 2, and 1400 - 1210 leaves 190 at level 3. That is below 1331,
  // so the loop stops after two levels.
  levels->AddExperience(2500, false);
  EXPECT_EQ(PlayerInfoManager::Level(), 3);
  EXPECT_EQ(PlayerInfoManager::Experience(), 190);
  EXPECT_EQ(PlayerInfoManager::UpgradePoints(), 2);
  EXPECT_EQ(levels->ExpForNextLevel, 1331);
  EXPECT_EQ(levelUps, 2);
}

TEST_F(Levels, VipExperienceCountsTowardsTheLevel) {
  PlayerInfoManager::SetVipLevel(3);
  // VIP level 3 adds 60 percent before the threshold is checked. The plain 700 would not reach
  // 1100, but 1120 does and leaves 20.
  levels->AddExperience(700, true);  // 1120
  EXPECT_EQ(PlayerInfoManager::Level(), 2);
  EXPECT_EQ(PlayerInfoManager::Experience(), 20);
}

TEST_F(Levels, AtTheTopLevelPointsKeepComingWhileTheLevelStays) {
  PlayerInfoManager::SetLevel(50);
  levels->awake();  // the threshold from the stored level
  const int need = levels->CalculateExpForLvl(50, 1000);
  EXPECT_EQ(levels->ExpForNextLevel, need);
  // Enough for the threshold twice with 5 left over. It stays the same size because the level does
  // not move, so two points are paid.
  levels->AddExperience(need * 2 + 5, false);
  EXPECT_EQ(PlayerInfoManager::Level(), 50);
  EXPECT_EQ(PlayerInfoManager::UpgradePoints(), 2);
  EXPECT_EQ(PlayerInfoManager::Experience(), 5);
}

// A threshold <= 0 made AddExperience loop for ever.
TEST_F(Levels, SettingsThatWouldMakeAThresholdBelowOneAreRefused) {
  struct Case {
    int first;
    float percent;
  } cases[] = {{0, 0.1f}, {-50, 0.1f}, {1000, -1.0f}, {1000, -0.5f}};
  for (const Case& c : cases) {
    levels->ExpForFirstLevel = c.first;
    levels->PercenOfExpForNextLevel = c.percent;
    levels->awake();
    EXPECT_GE(levels->ExpForFirstLevel, 1);
    EXPECT_GE(levels->PercenOfExpForNextLevel, 0.0f);
    EXPECT_GE(levels->ExpForNextLevel, 1);
    EXPECT_TRUE(world.log().contains("refused"));
    // The wallet is shared by all rounds. Without going back to level 1, a later round could pass
    // the last check on levels gained in an earlier one.
    PlayerInfoManager::SetLevel(1);
    PlayerInfoManager::SetExperience(0);
    levels->AddExperience(5000, false);  // ends
    EXPECT_GT(PlayerInfoManager::Level(), 1);
  }
  // The threshold never falls below 1, whatever it is asked.
  EXPECT_EQ(levels->CalculateExpForLvl(3, 0), 1);
  levels->PercenOfExpForNextLevel = 50.0f;  // grows past any counter: capped, no wrap
  EXPECT_GT(levels->CalculateExpForLvl(50, 1000), 1000000);
}

TEST_F(Levels, KillsPayExperienceThroughTheKillExperienceService) {
  ASSERT_EQ(IKillExperience::Current(), levels);
  // Of the 1150.7 points, 1100 pay for the level and the wallet keeps 50 as a whole number.
  IKillExperience::Current()->AddExperience(1150.7f, false);
  EXPECT_EQ(PlayerInfoManager::Level(), 2);
  EXPECT_EQ(PlayerInfoManager::Experience(), 50);
  // Destroying the manager must also withdraw it as the service, or callers would be left with a
  // pointer to a dead object.
  world.engine().destroyImmediate(&levels->object());
  EXPECT_EQ(IKillExperience::Current(), nullptr);
}

TEST(LevelsWithoutWallet, ExperienceIsRefusedWithAnError) {
  vg::TestWorld world;
  auto* levels = world.add<LevelManager>("Levels");
  levels->AddExperience(100, false);
  EXPECT_TRUE(world.log().contains("no wallet"));
}

}  // namespace
