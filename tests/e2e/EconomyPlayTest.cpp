// The wallet, levels and upgrades in the real game loop: a new game, money
// and gems paid in, a level gained, Health raised on the upgrade screen by
// a player's taps, then quit, Continue, and a new game.
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "GameBinary.h"
#include "LaunchedGame.h"
#include "core/BaseProfile.h"
#include "economy/ItemsManager.h"
#include "economy/LevelManager.h"
#include "economy/PlayerInfoManager.h"
#include "economy/StatsManager.h"
#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/core/SceneManager.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Transform.h"
#include "engine/input/InputScript.h"
#include "engine/input/InputScriptRunner.h"
#include "engine/testing/TestWorld.h"
#include "engine/ui/Text.h"
#include "player/Player.h"
#include "player/StatBar.h"

namespace {

struct EconomyPlay : e2e::LaunchedGameTest {
  // An object under the HUD, shown or not.
  vg::SceneObject* Hud(const char* path) {
    vg::SceneObject* hud = world->engine().find("HUD");
    vg::Transform* panel = hud ? hud->transform().find("HudPanel") : nullptr;
    vg::Transform* t = panel ? panel->find(path) : nullptr;
    return t ? &t->object() : nullptr;
  }
  float HealthBarMax() {
    vg::SceneObject* bar = Hud("HealthBar");
    return bar && bar->getComponent<StatBar>() ? bar->getComponent<StatBar>()->Max() : -1.0f;
  }
};

TEST_F(EconomyPlay, EarningsLevelsAndUpgradesSurviveQuitAndANewGameClearsThem) {
  Launch();
  Play("0.5 press UI/AcceptButton\n"
       "+0.5s expect object UI/MoneyText\n"
       "+0.2s press UI/MainPanel/NewGameButton\n"
       "+0.2s press UniversalYesNoPanel/Content/Box/YesButton\n",
       2.7f);
  ASSERT_EQ(Scene(), "Game");
  ASSERT_NE(PlayerInfoManager::Instance(), nullptr);
  ASSERT_NE(LevelManager::Instance(), nullptr);
  ASSERT_NE(ItemsManager::Instance(), nullptr);
  EXPECT_TRUE(ItemsManager::Instance()->inited);
  EXPECT_GT(ItemsManager::Instance()->Items.size(), 20u);
  ASSERT_NE(Hero(), nullptr);
  EXPECT_FLOAT_EQ(Hero()->Health.Max, 200.0f);

  // Money and gems come in through the wallet; a level gives a point.
  auto* wallet = PlayerInfoManager::Instance();
  wallet->ChangeInfoValue(PlayerInfoType::Money, 5000, false);
  wallet->ChangeInfoValue(PlayerInfoType::Gems, 30, false);
  EXPECT_EQ(PlayerInfoManager::AllRecievedGems(), 30);
  ASSERT_NE(Hud("LevelUpButton"), nullptr);
  EXPECT_FALSE(Hud("LevelUpButton")->activeSelf());
  LevelManager::Instance()->AddExperience(1150, false);
  EXPECT_EQ(PlayerInfoManager::Level(), 2);
  EXPECT_EQ(PlayerInfoManager::UpgradePoints(), 1);
  world->frames(2);
  ASSERT_NE(Hud("MoneyText"), nullptr);
  EXPECT_EQ(Hud("MoneyText")->getComponent<vg::Text>()->text, "$ 5000");

  // The player opens the upgrade screen and raises Health.
  Play("0.1 expect object HUD/HudPanel/LevelUpButton\n"
       "+0.1s press HUD/HudPanel/LevelUpButton\n"
       "+0.3s expect object UpgradeScreen/Content\n"
       "+0.1s press UpgradeScreen/Content/HealthRow/Raise\n"
       "+0.3s expect inactive HUD/HudPanel/LevelUpButton\n"
       "+0.1s press UpgradeScreen/Content/CloseButton\n"
       "+0.3s expect inactive UpgradeScreen/Content\n",
       1.5f);
  EXPECT_EQ(PlayerInfoManager::UpgradePoints(), 0);
  EXPECT_EQ(StatsManager::GetStat(StatsList::Health), 1);
  EXPECT_FLOAT_EQ(Hero()->Health.Max, 250.0f);
  EXPECT_FLOAT_EQ(HealthBarMax(), 250.0f);
  Quit();

  // Continue: all of it is back.
  Launch();
  Play("0.5 press UI/MainPanel/ContinueButton\n", 2.0f);
  ASSERT_EQ(Scene(), "Game");
  EXPECT_EQ(PlayerInfoManager::Money(), 5000);
  EXPECT_EQ(PlayerInfoManager::Gems(), 30);
  EXPECT_EQ(PlayerInfoManager::Level(), 2);
  EXPECT_EQ(PlayerInfoManager::Experience(), 50);
  EXPECT_EQ(PlayerInfoManager::UpgradePoints(), 0);
  ASSERT_NE(Hero(), nullptr);
  EXPECT_FLOAT_EQ(Hero()->Health.Max, 250.0f);
  EXPECT_FLOAT_EQ(HealthBarMax(), 250.0f);

  // Back to the menu and a new game: only the gems ever received stay.
  Play("0.2 press HUD/HudPanel/MenuButton\n"
       "+0.5s press HUD/PausePanel/ExitButton\n",
       2.0f);
  ASSERT_EQ(Scene(), "Menu");
  Play("0.3 press UI/MainPanel/NewGameButton\n"
       "+0.2s press UniversalYesNoPanel/Content/Box/YesButton\n",
       2.2f);
  ASSERT_EQ(Scene(), "Game");
  EXPECT_EQ(PlayerInfoManager::Money(), 0);
  EXPECT_EQ(PlayerInfoManager::Level(), 1);
  EXPECT_EQ(PlayerInfoManager::Experience(), 0);
  EXPECT_EQ(PlayerInfoManager::Gems(), 30);
  EXPECT_EQ(PlayerInfoManager::TotalReceivedMoney(), 5000);
  EXPECT_EQ(StatsManager::GetStat(StatsList::Health), 0);
  EXPECT_FLOAT_EQ(Hero()->Health.Max, 200.0f);
  Quit();
}

}  // namespace
