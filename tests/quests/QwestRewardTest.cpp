// Rewards and the completion panel that shows them.
#include <gtest/gtest.h>

#include "QuestWorld.h"
#include "economy/GameItemClothes.h"
#include "economy/ItemsManager.h"
#include "economy/PlayerInfoManager.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Time.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiImage.h"
#include "quests/QwestCompletePanel.h"
#include "quests/UniversalReward.h"

namespace {

// The wallet is created in the constructor, so it exists before a test body sets a VIP level or
// pays a reward.
struct Rewards : questtest::QuestWorld {
  PlayerInfoManager* wallet = nullptr;
  Rewards() { wallet = world.add<PlayerInfoManager>("Wallet"); }
};

TEST_F(Rewards, TheLinesFollowTheRewardAndTheVipBonus) {
  // The lines member holds the full expected output in order, so an extra line fails a case just
  // as a missing one does.
  struct Case {
    const char* name;
    int vip, experience, money;
    bool gems, respect;
    std::vector<const char*> lines;
  } cases[] = {
      {"money, VIP 2", 2, 0, 100, false, false, {"+100 + 20 money!"}},
      {"money", 0, 0, 100, false, false, {"+100 money!"}},
      {"gems never show a VIP part", 2, 0, 5, true, false, {"+5 gems!"}},
      {"experience, VIP 1", 1, 50, 0, false, false, {"+50 + 10 EXP!"}},
      {"respect won and lost", 0, 0, 0, false, true, {"+Police respect", "-Gang respect"}},
  };
  // The VIP level is static state shared by the cases, so each case sets its own, level 0
  // included. Otherwise the plain money case would inherit level 2 from the case before it and
  // show a bonus.
  for (const Case& c : cases) {
    PlayerInfoManager::SetVipLevel(c.vip);
    UniversalReward reward;
    reward.ExperienceReward = c.experience;
    reward.MoneyReward = c.money;
    reward.RewardInGems = c.gems;
    if (c.respect) {
      // Only the sign of a relation change reaches the text: 1.0 gives "+Police respect" and -2.0
      // gives "-Gang respect", without the amount.
      reward.RelationRewards.push_back({Game::Factions::Faction::Police, 1.0f});
      reward.RelationRewards.push_back({Game::Factions::Faction::Gang, -2.0f});
    }
    // Both sides are vectors of std::string, so the comparison goes by content and not by the
    // addresses of the literals.
    std::vector<std::string> shown, expected(c.lines.begin(), c.lines.end());
    for (const auto& line : QwestCompletePanel::RewardLines(reward)) shown.push_back(line.text);
    EXPECT_EQ(shown, expected) << c.name;
  }
}

// At VIP 2 the money bonus is a fifth: 100 brings 20, the wallet receives 120 and the feed keeps
// the two parts apart. For gems the wallet receives the bare 7, while the feed text still carries
// a bonus part, a fifth of 7 cut down to 1.
TEST_F(Rewards, MoneyWithVipIsPaidWithItsBonusAndFedAsAmountPlusBonus) {
  PlayerInfoManager::SetVipLevel(2);
  UniversalReward reward;
  reward.MoneyReward = 100;
  reward.GiveReward();
  EXPECT_EQ(PlayerInfoManager::Money(), 120);
  EXPECT_TRUE(feed.Has(MessageType::Money, "100 + 20"));
  UniversalReward gems;
  gems.MoneyReward = 7;
  gems.RewardInGems = true;
  gems.GiveReward();
  EXPECT_EQ(PlayerInfoManager::Gems(), 7);
  EXPECT_TRUE(feed.Has(MessageType::Gems, "7 + 1"));
}

// IsHaveReward goes by the presence of a relation entry and not by its value, while RewardLines
// needs a change other than zero to have a sign to print. A reward can therefore exist and still
// yield no lines.
TEST_F(Rewards, AZeroRelationChangeIsStillARewardWithoutLines) {
  UniversalReward none;
  EXPECT_FALSE(none.IsHaveReward());
  UniversalReward zero;
  zero.RelationRewards.push_back({Game::Factions::Faction::Police, 0.0f});
  EXPECT_TRUE(zero.IsHaveReward());
  EXPECT_TRUE(QwestCompletePanel::RewardLines(zero).empty());
}

// Builds the smallest panel that works: a root with a content container, one text sample and a
// header. The component sits on an object of its own, so hiding the root does not deactivate the
// component that has to show it again. FadeGroup stays unset here, so a test that wants the fade
// must assign it.
struct Panel : Rewards {
  QwestCompletePanel* panel = nullptr;
  vg::SceneObject* shown = nullptr;
  vg::CanvasGroup* fade = nullptr;
  Panel() {
    shown = world.create("MissionCompletePanel");
    fade = shown->addComponent<vg::CanvasGroup>();
    vg::SceneObject* content = world.create("Content", shown);
    vg::SceneObject* line = world.create("Line", content);
    auto* sample = line->addComponent<vg::Text>();
    // The sample is a template for the shown lines. Being inactive, it is not taken for a reward
    // line when the container's active children are read.
    line->setActive(false);
    auto* header = world.create("Header", shown)->addComponent<vg::Text>();
    panel = world.add<QwestCompletePanel>("QwestCompletePanel");
    panel->MissionCompletePanel = shown;
    panel->ContentContainer = content;
    panel->LineWithTextSample = sample;
    panel->HeaderText = header;
    shown->setActive(false);
  }
  UniversalReward Money(int amount) {
    UniversalReward r;
    r.MoneyReward = amount;
    return r;
  }
};

TEST_F(Panel, ShowingPausesUntilTheFadeOutEnds) {
  // With a fade group, hiding takes several frames and the pause lasts as long as the fade. The
  // checks bracket its end: still paused after 1 frame, released and hidden after 31.
  panel->FadeGroup = fade;
  panel->ShowCompletedQwestInfo("Mission complete", Money(100));
  EXPECT_TRUE(shown->activeSelf());
  EXPECT_TRUE(GameplayUtils::OnPause());
  EXPECT_EQ(panel->ShownLines(), (std::vector<std::string>{"+100 money!"}));
  panel->HideQwestInfo();
  world.frames(1);
  EXPECT_TRUE(GameplayUtils::OnPause());  // still fading
  world.frames(30);
  EXPECT_FALSE(GameplayUtils::OnPause());
  EXPECT_FALSE(shown->activeSelf());
  // A second show reuses the lines.
  panel->ShowCompletedQwestInfo("Mission complete", Money(5));
  EXPECT_EQ(panel->ShownLines(), (std::vector<std::string>{"+5 money!"}));
}

TEST_F(Panel, AnItemShowsAsItsIconBetweenTheTextLinesAndTheLinesAreReusedInOrder) {
  auto* items = world.add<ItemsManager>("Items");
  auto* jacket = world.add<GameItemClothes>("Jacket", &items->object());
  jacket->ID = 7;
  jacket->Type = ItemsTypes::Clothes;
  jacket->ShopVariables.Name = "Jacket";
  jacket->ShopVariables.ItemIcon = "IconJacket";
  jacket->OccupiedSlots = {SkinSlot::Body};
  // Init runs once the jacket is a child of the manager and has its ID, and the lookup by 7
  // confirms that it was registered before the reward refers to it.
  items->Init();
  ASSERT_EQ(items->GetItem(7), jacket);
  vg::SceneObject* imageLine = world.create("ImageLine", panel->ContentContainer.get());
  // The image sits on a child of the line, not on the line itself, which is why the loop below
  // looks for it with getComponentInChildren.
  world.create("Icon", imageLine)->addComponent<vg::UiImage>();
  imageLine->setActive(false);
  panel->LineWithImageSample = imageLine;

  UniversalReward reward = Money(100);
  reward.ItemRewardID = 7;
  reward.RelationRewards.push_back({Game::Factions::Faction::Police, 1.0f});
  // The second pass meets lines left over from the first. An image line between two text lines is
  // the telling case, since reused lines must also keep their place among the container's
  // children.
  for (int show = 0; show < 2; ++show) {
    panel->ShowCompletedQwestInfo("Mission complete", reward);
    EXPECT_EQ(panel->ShownLines(),
              (std::vector<std::string>{"+100 money!", "IconJacket", "+Police respect"}));
    // Shown in that order under the container (the inactive samples aside).
    std::vector<std::string> order;
    vg::Transform& content = panel->ContentContainer->transform();
    for (int i = 0; i < static_cast<int>(content.childCount()); ++i) {
      vg::SceneObject& line = content.child(i)->object();
      if (!line.activeSelf()) continue;
      // A text line carries its Text on the line object, so that is tried first, and what has none
      // is read as an image line by its sprite name.
      if (auto* text = line.getComponent<vg::Text>())
        order.push_back(text->text);
      else if (auto* image = line.getComponentInChildren<vg::UiImage>())
        order.push_back(image->spriteName);
    }
    EXPECT_EQ(order, panel->ShownLines()) << "show " << show;
    panel->HideQwestInfo();
  }
  // Without an image sample the item is named.
  panel->LineWithImageSample = {};
  panel->ShowCompletedQwestInfo("Mission complete", reward);
  EXPECT_EQ(panel->ShownLines(),
            (std::vector<std::string>{"+100 money!", jacket->DisplayName(), "+Police respect"}));
}

// No FadeGroup is set, so the hide completes inside the call: pause, panel and the rewardShow flag
// are all checked without running a frame.
TEST_F(Panel, WithoutAFadeItHidesAtOnceAndNeverLeavesTheGamePaused) {
  panel->ShowCompletedQwestInfo("Mission complete", Money(100));
  ASSERT_TRUE(GameplayUtils::OnPause());
  panel->HideQwestInfo();
  EXPECT_FALSE(GameplayUtils::OnPause());
  EXPECT_FALSE(shown->activeSelf());
  EXPECT_FALSE(panel->rewardShow);
}

// With no lines to show, the panel must not pause either, as there would be nothing on screen to
// close and so end the pause.
TEST_F(Panel, AnEmptyRewardShowsNothing) {
  panel->ShowCompletedQwestInfo("Mission complete", UniversalReward{});
  EXPECT_FALSE(shown->activeSelf());
  EXPECT_FALSE(GameplayUtils::OnPause());
}

TEST_F(Panel, AFinishedQuestPaysShowsThePanelAndThenPausesTheGame) {
  Qwest& q = AddQwest("Q");
  q.ShowQwestCompletePanel = true;
  q.Rewards.MoneyReward = 100;
  StartHub();
  ASSERT_TRUE(hub->StartQwest(q));
  // Reaching the quest's only task point completes it. Payment, panel and pause all follow within
  // this one event, so no frame is run before the checks.
  hub->Event().PointReachedEvent({}, q.TasksList[0]);
  EXPECT_EQ(PlayerInfoManager::Money(), 100);
  EXPECT_TRUE(shown->activeSelf());
  EXPECT_TRUE(GameplayUtils::OnPause());
}

}  // namespace
