/*
 * Checks that the widgets for money, experience, upgrade points and stats show the data behind
 * them. The fixture adds the wallet before a test creates its display, and one frame lets the
 * display start and take its first value. After that a change made through the wallet or the level
 * manager is read back with no further frame, so displays must react to the change itself. The
 * last two tests cover stat text and stat icons and need no wallet.
 */
#include <gtest/gtest.h>

#include "economy/LevelManager.h"
#include "economy/PlayerInfoManager.h"
#include "economy/StatIconList.h"
#include "economy/StatView.h"
#include "engine/core/Engine.h"
#include "engine/core/Resources.h"
#include "engine/core/SceneObject.h"
#include "engine/testing/TestWorld.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Text.h"
#include "ui/LevelUpedButton.h"
#include "ui/PlayerExperienceDisplay.h"
#include "ui/PlayerIntInfoDisplay.h"

namespace {

struct Displays : ::testing::Test {
  vg::TestWorld world;
  PlayerInfoManager* wallet = nullptr;
  void SetUp() override { wallet = world.add<PlayerInfoManager>("Wallet"); }
};

TEST_F(Displays, AnIntegerDisplayShowsItsCounterAfterItsText) {
  PlayerInfoManager::SetMoney(250);
  vg::SceneObject* o = world.create("MoneyText");
  auto* text = o->addComponent<vg::Text>();
  auto* display = o->addComponent<PlayerIntInfoDisplay>();
  display->BeforeText = "$ ";
  world.frames(1);
  EXPECT_EQ(text->text, "$ 250");
  // 250 + 100 gives 350 in both the text and InfoValue, within the call that changes the money.
  wallet->ChangeInfoValue(PlayerInfoType::Money, 100, false);
  EXPECT_EQ(text->text, "$ 350");
  EXPECT_EQ(display->InfoValue, 350);
}

TEST_F(Displays, TheExperienceBarRunsFromZeroToTheNextLevelsNeed) {
  auto* levels = world.add<LevelManager>("Levels");
  vg::SceneObject* o = world.create("ExpBar");
  auto* display = o->addComponent<PlayerExperienceDisplay>();
  display->SliderLink = o->addComponent<vg::Slider>();
  display->TextLink = o->addComponent<vg::Text>();
  world.frames(1);
  levels->AddExperience(300, false);
  EXPECT_EQ(display->TextLink->text, "300/1100");
  EXPECT_FLOAT_EQ(display->SliderLink->maxValue, 1100.0f);
  EXPECT_FLOAT_EQ(display->SliderLink->value(), 300.0f);
  // 300 + 900 = 1200 passes the 1100 needed, so the level rises and the remaining 100 counts
  // towards the next need, 1210.
  levels->AddExperience(900, false);
  EXPECT_EQ(display->TextLink->text, "100/1210");
}

// The button switches off its own object, so it must go on hearing about points while inactive, or
// it could never come back.
TEST_F(Displays, TheLevelUpButtonIsShownExactlyWhilePointsAreLeft) {
  vg::SceneObject* o = world.create("LevelUpButton");
  o->addComponent<LevelUpedButton>();
  world.frames(1);
  EXPECT_FALSE(o->activeSelf());
  PlayerInfoManager::SetUpgradePoints(2);
  EXPECT_TRUE(o->activeSelf());
  PlayerInfoManager::SetUpgradePoints(1);
  EXPECT_TRUE(o->activeSelf());
  PlayerInfoManager::SetUpgradePoints(0);
  EXPECT_FALSE(o->activeSelf());
}

// The sign follows the rounded value: -0.001 rounds to zero and shows neither a minus nor a plus.
// As a float, 1.005 lies just below that number, so it rounds down to +1.00.
TEST(StatViewText, ValuesShowTwoDecimalsAndASignWhenPositive) {
  struct Case {
    float value;
    const char* shown;
  } cases[] = {{0.0f, "0.00"}, {-1.5f, "-1.50"}, {30.0f, "+30.00"}, {0.1f, "+0.10"},
               {-0.001f, "0.00"}, {1.005f, "+1.00"}};
  for (const Case& c : cases) EXPECT_EQ(StatView::FormatValue(c.value), c.shown) << c.value;

  vg::TestWorld world;
  vg::SceneObject* o = world.create("Line");
  auto* view = o->addComponent<StatView>();
  view->m_NameStat = world.create("Name", o)->addComponent<vg::Text>();
  view->m_Value = world.create("Value", o)->addComponent<vg::Text>();
  view->SetNameStat("Bullet defence");
  view->SetValue(0.1f);
  EXPECT_EQ(view->m_NameStat->text, "BULLET DEFENCE");
  EXPECT_EQ(view->m_Value->text, "+0.10");
}

}  // namespace

namespace {

TEST(StatIcons, TheShippedListNamesAnIconForEveryBoostedStat) {
  vg::TestWorld world;
  const StatIconList& icons = StatIconList::Shipped();
  EXPECT_EQ(world.log().count(vg::LogLevel::Error), 0);
  for (StatsList stat : {StatsList::Health, StatsList::BulletsDefence, StatsList::SuperFlySpeedMult}) {
    const StatIcon icon = icons.GetDefinition(stat);
    EXPECT_EQ(icon.statType, stat);
    EXPECT_TRUE(world.engine().resources().exists("Sprites/" + icon.icon + ".png")) << icon.icon;
  }
  // A stat without an entry comes back as a definition of type none, which callers can test for.
  EXPECT_EQ(icons.GetDefinition(StatsList::SpecialStat3).statType, StatsList::none);
}

}  // namespace
