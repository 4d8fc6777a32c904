/*
 * Exercises the upgrade screen, where a button spends an upgrade point to raise its stat by one
 * level. The button passes the request to its UpgradeManager, which refuses it without points,
 * below the required player level or at the top stat level. An accepted upgrade stores the new
 * level through StatsManager, takes the point and refreshes the button and its bar. Points and
 * levels are set through static calls, so the tests change them directly and then look at the
 * button, the stored level and the resulting value.
 */
#include <gtest/gtest.h>

#include "core/BaseProfile.h"
#include "economy/PlayerInfoManager.h"
#include "economy/StatsManager.h"
#include "economy/UpgradeElement.h"
#include "economy/UpgradeManager.h"
#include "engine/core/SceneObject.h"
#include "engine/testing/TestWorld.h"
#include "engine/ui/Slider.h"
#include "engine/ui/UiImage.h"

namespace {

struct Upgrades : ::testing::Test {
  vg::TestWorld world;
  PlayerInfoManager* wallet = nullptr;
  UpgradeManager* manager = nullptr;
  UpgradeElement* health = nullptr;
  // Declared after world, so it is built once the engine exists and destroyed before it.
  StatsManager stats;
  void SetUp() override {
    wallet = world.add<PlayerInfoManager>("Wallet");
    manager = world.add<UpgradeManager>("UpgradeScreen");
    health = world.add<UpgradeElement>("HealthButton", &manager->object());
    health->stat = StatsList::Health;
    health->ButtonImage = health->object().addComponent<vg::UiImage>();
    health->progressBar = health->object().addComponent<vg::Slider>();
    // Six table values make levels 0 to 5, so the bar moves by 1 for each level.
    health->progressBar->maxValue = 5;
    stats.Init();
    // Runs only after the stat, image and bar are assigned, so the components start with them in
    // place.
    world.frames(1);
  }
};

TEST_F(Upgrades, APointRaisesTheStatByOneTableStep) {
  EXPECT_FLOAT_EQ(stats.GetPlayerStat(StatsList::Health), 200.0f);
  PlayerInfoManager::SetUpgradePoints(1);
  EXPECT_TRUE(health->IsCanRaise());
  EXPECT_FLOAT_EQ(health->ButtonImage->color.a, 1.0f);
  health->Upgrade();
  EXPECT_EQ(StatsManager::GetStat(StatsList::Health), 1);
  EXPECT_FLOAT_EQ(stats.GetPlayerStat(StatsList::Health), 250.0f);
  EXPECT_EQ(PlayerInfoManager::UpgradePoints(), 0);
  EXPECT_FLOAT_EQ(health->progressBar->value(), 1.0f);
  EXPECT_FLOAT_EQ(health->ButtonImage->color.a, UpgradeElement::DimmedAlpha);
}

TEST_F(Upgrades, TheLevelGateFollowsLevelPerStatLevel) {
  // The gate looks at the stat's present level, not the one it would reach. Stat level 2 is
  // refused at player level 5 and allowed from 6, level 3 from 10 and level 4 from 15.
  struct Case {
    int level;
    int statLevel;
    bool allowed;
  } cases[] = {{1, 0, true},  {1, 1, false},  {3, 1, true},   {5, 2, false}, {6, 2, true},
               {9, 3, false}, {10, 3, true},  {14, 4, false}, {15, 4, true}, {20, 1, true}};
  for (const Case& c : cases) {
    PlayerInfoManager::SetLevel(c.level);
    StatsManager::SaveStat(StatsList::Health, c.statLevel);
    EXPECT_EQ(manager->EnoughLevelForStatUping(*health), c.allowed)
        << "level " << c.level << " stat level " << c.statLevel;
  }
  // Without a list there is no gate. The stat is still at level 1 from the last case, which player
  // level 1 was refused above.
  manager->LevelPerStatLevel.clear();
  PlayerInfoManager::SetLevel(1);
  EXPECT_TRUE(manager->EnoughLevelForStatUping(*health));
}

TEST_F(Upgrades, RefusedWithoutPointsBelowTheGateAndAtTheTopLevel) {
  // No points.
  EXPECT_FALSE(manager->Upgrade(*health));
  EXPECT_EQ(StatsManager::GetStat(StatsList::Health), 0);
  // Below the gate: level 1 may not raise stat level 1.
  PlayerInfoManager::SetUpgradePoints(3);
  StatsManager::SaveStat(StatsList::Health, 1);
  EXPECT_FALSE(health->IsCanRaise());
  EXPECT_FALSE(manager->Upgrade(*health));
  // A refused upgrade costs nothing.
  EXPECT_EQ(PlayerInfoManager::UpgradePoints(), 3);

  // Five upgrades at level 15, then the sixth is refused and the button stays dark.
  PlayerInfoManager::SetLevel(15);
  // More points than the five levels need, so the sixth refusal comes from the top level and not
  // from a lack of points; 10 - 5 leaves 5.
  PlayerInfoManager::SetUpgradePoints(10);
  StatsManager::SaveStat(StatsList::Health, 0);
  for (int i = 0; i < 5; ++i) EXPECT_TRUE(manager->Upgrade(*health)) << i;
  EXPECT_EQ(StatsManager::GetStat(StatsList::Health), 5);
  EXPECT_FALSE(health->IsCanRaise()) << "a maxed stat's button must not light";
  EXPECT_FALSE(manager->Upgrade(*health));
  EXPECT_EQ(PlayerInfoManager::UpgradePoints(), 5);
  EXPECT_FLOAT_EQ(stats.GetPlayerStat(StatsList::Health), 450.0f);
}

TEST_F(Upgrades, StoredStatLevelsOutsideTheTableAreClamped) {
  struct Case {
    int stored;
    int read;
  } cases[] = {{-3, 0}, {9, 5}, {5, 5}, {2, 2}};
  for (const Case& c : cases) {
    // Stored directly, not through SaveStat, so that numbers outside 0 to 5 reach the profile and
    // GetStat has to limit them on reading.
    BaseProfile::StoreValue(c.stored, "Health");
    EXPECT_EQ(StatsManager::GetStat(StatsList::Health), c.read) << c.stored;
  }
}

TEST_F(Upgrades, TheButtonFollowsThePoints) {
  PlayerInfoManager::SetUpgradePoints(1);
  EXPECT_FLOAT_EQ(health->ButtonImage->color.a, 1.0f);
  // Nothing is called on the button; changing the points alone must dim it.
  PlayerInfoManager::SetUpgradePoints(0);
  EXPECT_FLOAT_EQ(health->ButtonImage->color.a, UpgradeElement::DimmedAlpha);
}

TEST_F(Upgrades, SwitchingATabShowsItsPanelOnly) {
  UpgradePanel a, b;
  a.type = PanelsList::Personage;
  a.OnState = world.create("AOn");
  a.OffState = world.create("AOff");
  b.type = PanelsList::Defence;
  b.OnState = world.create("BOn");
  b.OffState = world.create("BOff");
  // The panels are copied into the manager, but the copies point to the same scene objects, so a
  // and b can still be used for the checks.
  manager->Panels = {a, b};
  health->panel = PanelsList::Defence;
  health->SwitchButton();
  EXPECT_FALSE(a.OnState->activeSelf());
  EXPECT_TRUE(a.OffState->activeSelf());
  EXPECT_TRUE(b.OnState->activeSelf());
  EXPECT_FALSE(b.OffState->activeSelf());
}

}  // namespace
