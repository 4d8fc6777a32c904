// The confirmation dialog: it pauses only a running game, waits while it may
// not show, answers yes or no once, and answers a replaced offer as refused.
#include <gtest/gtest.h>

#include <string>

#include "core/GameplayUtils.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Time.h"
#include "engine/testing/TestWorld.h"
#include "engine/ui/Button.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiImage.h"
#include "ui/UniversalYesNoPanel.h"

namespace {

// Keeps the last mute state, which shows whether the dialog paused or resumed the game along with
// its sound.
struct NoMute : IGameSoundMute {
  void SetGameSoundMuted(bool m) override { muted = m; }
  bool muted = false;
};

// Builds the dialog with its buttons wired to YesClick and NoClick, so a test's click takes the
// same path as a player's. yesCount and noCount count the answers that reach the caller of
// offer().
struct Dialog : ::testing::Test {
  vg::TestWorld world;
  NoMute mute;
  UniversalYesNoPanel* dialog = nullptr;
  vg::SceneObject* content = nullptr;
  vg::SceneObject* header = nullptr;
  vg::Button* yes = nullptr;
  vg::Button* no = nullptr;
  int yesCount = 0, noCount = 0;

  // CanShow and the pause state are static, so both are set to a known start before the dialog is
  // built.
  Dialog() {
    GameplayUtils::Reset();
    GameplayUtils::SetSoundMute(&mute);
    UniversalYesNoPanel::CanShow = true;
    vg::SceneObject* root = world.create("Dialog");
    content = world.create("Content", root);
    header = world.create("Header", content);
    auto text = [&](const char* name, vg::SceneObject* parent) {
      vg::SceneObject* o = world.create(name, parent);
      o->addComponent<vg::RectTransform>();
      return o->addComponent<vg::Text>();
    };
    auto button = [&](const char* name) {
      vg::SceneObject* o = world.create(name, content);
      o->addComponent<vg::RectTransform>();
      o->addComponent<vg::UiImage>();
      return o->addComponent<vg::Button>();
    };
    vg::Text* headerText = text("HeaderText", header);
    vg::Text* message = text("Message", content);
    yes = button("Yes");
    no = button("No");
    dialog = root->addComponent<UniversalYesNoPanel>();
    dialog->Content = content;
    dialog->HeaderContent = header;
    dialog->HeaderText = headerText;
    dialog->MessageText = message;
    dialog->YesButton = yes;
    dialog->NoButton = no;
    dialog->yesSprite = "Yes";
    dialog->noSprite = "No";
    dialog->ShowAdsSprite = "Ads";
    dialog->LoseMoneySprite = "LoseMoney";
    yes->onClick.addListener([this] { dialog->YesClick(); });
    no->onClick.addListener([this] { dialog->NoClick(); });
    // Only the content is hidden. The root that carries the dialog stays active, so the dialog can
    // go on checking each frame whether a waiting offer may show.
    content->setActive(false);
  }
  // A test may end with CanShow changed or the game paused, so both are restored, and the pointer
  // to mute is dropped before the fixture's members go.
  ~Dialog() override {
    UniversalYesNoPanel::CanShow = true;
    vg::Time::setTimeScale(1.0f);
    GameplayUtils::SetSoundMute(nullptr);
    GameplayUtils::Reset();
  }
  // Makes an offer whose two answers raise separate counters, so a wrong, missing or doubled
  // answer shows up in the numbers.
  void offer(const std::string& header = "START A NEW GAME?", bool disableYes = false) {
    dialog->DisplayOffer(
        header, "All progress will be lost.", [this] { ++yesCount; }, [this] { ++noCount; },
        disableYes);
  }
  std::string message() const { return dialog->MessageText->text; }
};

// The offer shows and pauses within the DisplayOffer call, without a frame. Yes then runs the
// action, hides the content and undoes the pause and the mute.
TEST_F(Dialog, AnOfferOnARunningGamePausesItAndYesResumesIt) {
  offer();
  EXPECT_TRUE(content->activeSelf());
  EXPECT_TRUE(header->activeSelf());
  EXPECT_EQ(dialog->HeaderText->text, "START A NEW GAME?");
  EXPECT_EQ(message(), "All progress will be lost.");
  EXPECT_EQ(yes->object().getComponent<vg::UiImage>()->spriteName, "Yes");
  EXPECT_EQ(no->object().getComponent<vg::UiImage>()->spriteName, "No");
  EXPECT_TRUE(GameplayUtils::OnPause());
  EXPECT_TRUE(mute.muted);
  yes->click();
  EXPECT_EQ(yesCount, 1);
  EXPECT_EQ(noCount, 0);
  EXPECT_FALSE(content->activeSelf());
  EXPECT_FALSE(GameplayUtils::OnPause());
  EXPECT_FALSE(mute.muted);
  yes->click();  // a hidden dialog has nothing left to answer
  EXPECT_EQ(yesCount, 1);
}

TEST_F(Dialog, AnOfferOnAPausedGameLeavesItPausedWhenClosed) {
  GameplayUtils::PauseGame();
  offer();
  // False means that this dialog did not stop time itself, so closing it must not start time
  // again. The pause belongs to whoever set it earlier.
  EXPECT_FALSE(dialog->TimeWasFrozen());
  no->click();
  EXPECT_EQ(noCount, 1);
  EXPECT_TRUE(GameplayUtils::OnPause());
}

// Both rows use the same dialog, so the second also shows that an answered offer leaves nothing
// behind: its no must not run the first row's yes again.
TEST_F(Dialog, YesAndNoEachRunOnlyTheirOwnAction) {
  struct Case {
    bool clickYes;
    int yes, no;
  } cases[] = {{true, 1, 0}, {false, 0, 1}};
  for (const Case& c : cases) {
    yesCount = noCount = 0;
    offer();
    (c.clickYes ? yes : no)->click();
    EXPECT_EQ(yesCount, c.yes) << c.clickYes;
    EXPECT_EQ(noCount, c.no) << c.clickYes;
    EXPECT_FALSE(GameplayUtils::OnPause()) << c.clickYes;
  }
}

// A waiting offer must not stop the game, or the player would be stuck in a pause with nothing on
// screen. Two seconds pass with no effect, then a single frame after CanShow turns true both shows
// the offer and pauses.
TEST_F(Dialog, WhileItMayNotShowTheOfferWaitsAndThenPauses) {
  UniversalYesNoPanel::CanShow = false;
  offer();
  EXPECT_FALSE(content->activeSelf());
  EXPECT_TRUE(dialog->IsPending());
  world.seconds(2.0f);
  EXPECT_FALSE(content->activeSelf());
  EXPECT_FALSE(GameplayUtils::OnPause());
  UniversalYesNoPanel::CanShow = true;
  world.frames(1);
  EXPECT_TRUE(content->activeSelf());
  EXPECT_TRUE(GameplayUtils::OnPause());
  no->click();
  EXPECT_EQ(noCount, 1);
}

TEST_F(Dialog, AReplacedOfferIsAnsweredAsRefused) {
  // The first round replaces an offer already on screen, the second one that is still waiting. In
  // both, the first caller gets its no during the second DisplayOffer call, before any frame runs.
  for (bool pending : {false, true}) {
    yesCount = noCount = 0;
    UniversalYesNoPanel::CanShow = !pending;
    int secondYes = 0;
    offer();
    // The second offer has no refusal action and an empty header, so the header object is hidden.
    dialog->DisplayOffer(
        "", "Watch a video for 1500?", [&] { ++secondYes; }, nullptr, false);
    EXPECT_EQ(noCount, 1) << pending;  // the first caller hears no
    EXPECT_EQ(yesCount, 0) << pending;
    EXPECT_EQ(message(), "Watch a video for 1500?") << pending;
    EXPECT_FALSE(header->activeSelf()) << pending;
    UniversalYesNoPanel::CanShow = true;
    world.frames(1);
    ASSERT_TRUE(content->activeSelf()) << pending;
    yes->click();
    EXPECT_EQ(secondYes, 1) << pending;
    EXPECT_EQ(yesCount, 0) << pending;
    EXPECT_EQ(noCount, 1) << pending;
    // In the first round the game was already paused by the dialog's own first offer when the
    // second arrived. The dialog must still count that pause as its own, or closing the second
    // offer would leave the game stopped.
    EXPECT_FALSE(GameplayUtils::OnPause()) << pending;
  }
}

// The short form takes only a yes action, so refusing it closes the dialog and changes neither
// counter. That is why noCount is exactly 1 at the end, from the second offer alone.
TEST_F(Dialog, TheShortFormHasNoHeaderAndTheYesButtonCanBeDisabled) {
  dialog->DisplayOffer("Are you sure?", [this] { ++yesCount; });
  EXPECT_FALSE(header->activeSelf());
  EXPECT_TRUE(yes->interactable);
  no->click();
  EXPECT_EQ(yesCount, 0);
  offer("EXIT GAME", true);
  EXPECT_FALSE(yes->interactable);
  yes->click();  // not interactable: the click does nothing
  EXPECT_EQ(yesCount, 0);
  EXPECT_TRUE(content->activeSelf());
  // With yes disabled the offer is still open, and refusing remains the way out.
  dialog->NoClick();
  EXPECT_EQ(noCount, 1);
}

// No content, texts or buttons are linked here, yet offers must still pause, answer and resume.
// Yes adds 1 and no adds 10, so a total of 11 means each ran once. The first offer asks for a
// disabled yes, but there is no button to disable and YesClick still answers.
TEST(DialogBadInput, ADialogWithoutItsPartsStillAnswersAndResumes) {
  vg::TestWorld world;
  NoMute mute;
  GameplayUtils::Reset();
  GameplayUtils::SetSoundMute(&mute);
  auto* dialog = world.add<UniversalYesNoPanel>("Bare");
  int answered = 0;
  dialog->DisplayOffer(
      "H", "M", [&] { ++answered; }, [&] { answered += 10; }, true);
  EXPECT_TRUE(GameplayUtils::OnPause());
  dialog->YesClick();
  dialog->DisplayOffer(
      "H", "M", [&] { ++answered; }, [&] { answered += 10; }, false);
  dialog->NoClick();
  EXPECT_EQ(answered, 11);
  EXPECT_FALSE(GameplayUtils::OnPause());
  GameplayUtils::SetSoundMute(nullptr);
  GameplayUtils::Reset();
}

}  // namespace
