// The HUD message feed: presets by kind, the pace of lines, the cap on lines
// shown, pause and a hidden feed, and what it does with bad input.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/GameplayUtils.h"
#include "core/IInGameLog.h"
#include "core/IRadioNameFeed.h"
#include "core/PoolManager.h"
#include "engine/core/Engine.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Time.h"
#include "engine/testing/TestWorld.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "ui/InGameLogManager.h"

namespace {

struct NoMute : IGameSoundMute {
  void SetGameSoundMuted(bool) override {}
};

// A fresh world for each test, holding a pool, a panel, a start position, a sample line and the
// feed wired to them. MaxMessageCount is left at its default, so the count of shown lines that the
// tests expect rests on that default.
struct Feed : ::testing::Test {
  vg::TestWorld world;
  NoMute mute;
  InGameLogManager* feed = nullptr;
  vg::SceneObject* start = nullptr;
  vg::SceneObject* panel = nullptr;

  // GameplayUtils keeps static state, so it is reset first and gets the mute afterwards. Nothing
  // from an earlier test carries over.
  Feed() {
    GameplayUtils::Reset();
    GameplayUtils::SetSoundMute(&mute);
    world.add<PoolManager>("PoolManager");
    panel = world.create("Panel");
    panel->addComponent<vg::RectTransform>();
    start = world.create("Start");
    // The height of 200 comes back in the failed quest test as the place where a new line appears.
    start->addComponent<vg::RectTransform>()->anchoredPosition = {40.0f, 200.0f};
    vg::SceneObject* sample = world.create("LogLine");
    sample->addComponent<vg::RectTransform>();
    sample->addComponent<vg::Text>();
    // The sample itself stays inactive, yet a shown line must be active, so the feed has to switch
    // on the lines it makes from it.
    sample->setActive(false);
    feed = world.add<InGameLogManager>("InGameLogManager");
    feed->TextSample = sample->getComponent<vg::Text>();
    feed->InGameLogPanel = panel;
    feed->StartTextPosition = start->getComponent<vg::RectTransform>();
  }
  // The body runs while the members still exist, so the mute is withdrawn before NoMute is
  // destroyed. Time scale is static as well and goes back to 1 for the next test.
  ~Feed() override {
    vg::Time::setTimeScale(1.0f);
    GameplayUtils::SetSoundMute(nullptr);
    GameplayUtils::Reset();
  }

  // Copies the texts on screen with the oldest at index 0, so one comparison checks content, order
  // and count together.
  std::vector<std::string> shown() const {
    std::vector<std::string> out;
    for (size_t i = 0; i < feed->ShownCount(); ++i) out.push_back(feed->ShownLine(i)->text);
    return out;
  }
};

TEST(FeedPresets, EveryKindHasItsFormatAndColour) {
  struct Case {
    MessageType kind;
    const char* line;  // for the text "7"
    vg::Color color;
  } cases[] = {
      {MessageType::Money, "7 money", {0.8f, 1, 0.8f, 1}},
      {MessageType::HealthPack, "+7HP", {1, 0.8f, 0.8f, 1}},
      {MessageType::Item, "7", {0.7f, 0.4f, 0.7f, 1}},
      {MessageType::Bullets, "7 ammo", {0.8f, 0.8f, 0.8f, 1}},
      {MessageType::QuestItem, "7", {0.8f, 0.8f, 1, 1}},
      {MessageType::QuestStart, "'7' starting.", {1, 1, 0.8f, 1}},
      {MessageType::QuestFinished, "'7' complete!", {1, 1, 0.8f, 1}},
      {MessageType::QuestFailed, "'7' failed!", {1, 0, 0, 1}},
      {MessageType::SitInCar, "7", {1, 0.8f, 0.1f, 1}},
      {MessageType::AddQuestTime, "+7 seconds", {1, 0.5f, 0.5f, 1}},
      {MessageType::RadioName, "7", {0, 0.5f, 1, 1}},
      {MessageType::Enegry, "+7 enegry", {1, 0.5f, 1, 1}},
      {MessageType::Experience, "+7 EXP", {0, 0.8f, 0, 1}},
      {MessageType::Gems, "+7 Gems", {1, 1, 1, 1}},
      {MessageType::Collect, "+7", {1, 1, 1, 1}},
      {MessageType::NegativeMoney, "7 money", {1, 0, 0, 1}},
  };
  // Counts rows against KindCount, so a new kind stops the build until the table grows. It does
  // not notice a kind that is listed twice.
  static_assert(sizeof(cases) / sizeof(cases[0]) == InGameLogManager::KindCount);
  for (const Case& c : cases) {
    const int k = static_cast<int>(c.kind);
    EXPECT_EQ(InGameLogManager::FormatMessage(c.kind, "7"), c.line) << k;
    const vg::Color got = InGameLogManager::MessageColor(c.kind);
    EXPECT_FLOAT_EQ(got.r, c.color.r) << k;
    EXPECT_FLOAT_EQ(got.g, c.color.g) << k;
    EXPECT_FLOAT_EQ(got.b, c.color.b) << k;
    EXPECT_FLOAT_EQ(got.a, 1.0f) << k;
  }
  // The caller's text is never read as a format.
  EXPECT_EQ(InGameLogManager::FormatMessage(MessageType::QuestFailed, "{0}{1}%s {"),
            "'{0}{1}%s {' failed!");
}

TEST_F(Feed, AFailedQuestShowsItsNameInRed) {
  // Goes through the interface's current instance and not through the fixture's pointer, which
  // also proves that the feed has registered itself there.
  IInGameLog::Current()->RegisterNewMessage(MessageType::QuestFailed, "Race");
  world.frames(1);
  ASSERT_EQ(feed->ShownCount(), 1u);
  vg::Text* line = feed->ShownLine(0);
  EXPECT_EQ(line->text, "'Race' failed!");
  EXPECT_EQ(line->color.r, 1.0f);
  EXPECT_EQ(line->color.g, 0.0f);
  EXPECT_TRUE(line->object().activeInHierarchy());
  EXPECT_EQ(line->transform().parent(), &panel->transform());
  // Read after a single frame, while the newest line still sits at the start position's height.
  EXPECT_EQ(line->object().getComponent<vg::RectTransform>()->anchoredPosition.y, 200.0f);
}

TEST_F(Feed, TenLinesOfOneFrameAppearInOrderOneIntervalApartAndAtMostThreeStay) {
  for (int i = 0; i < 10; ++i)
    feed->RegisterNewMessage(MessageType::Item, "line " + std::to_string(i));
  // Registering only queues a message. Nothing is shown until a frame runs.
  EXPECT_EQ(feed->WaitingCount(), 10u);
  std::vector<std::string> order;
  std::vector<float> at;
  // Sampled after every frame, so a line too many is caught even if it stays for just one frame.
  size_t most = 0;
  // At 60 frames a second this is 8 seconds. Ten lines half a second apart need about 4.5 seconds,
  // and the rest lets the last one expire.
  for (int f = 0; f < 60 * 8; ++f) {
    world.frames(1);
    most = std::max(most, feed->ShownCount());
    if (feed->ShownCount() > 0) {
      const std::string& newest = feed->ShownLine(feed->ShownCount() - 1)->text;
      // A new line is recognised by a change of the newest text. That is why the messages are
      // numbered: two equal texts in a row would count as one.
      if (order.empty() || order.back() != newest) {
        order.push_back(newest);
        at.push_back(vg::Time::time());
      }
    }
  }
  ASSERT_EQ(order.size(), 10u);
  for (int i = 0; i < 10; ++i) EXPECT_EQ(order[i], "line " + std::to_string(i));
  // A line can only appear on a frame, so a gap may miss 0.5 seconds by one frame. The extra 1e-4
  // absorbs float rounding.
  for (size_t i = 1; i < at.size(); ++i) EXPECT_NEAR(at[i] - at[i - 1], 0.5f, 1.0f / 60 + 1e-4f);
  EXPECT_EQ(most, 3u);  // a fourth line takes the oldest away in its own frame
  EXPECT_EQ(feed->WaitingCount(), 0u);
  EXPECT_EQ(feed->ShownCount(), 0u);  // all gone after their life time
}

TEST_F(Feed, WhilePausedNothingNewAppearsAndShownLinesStay) {
  feed->RegisterNewMessage(MessageType::Money, "10");
  feed->RegisterNewMessage(MessageType::Money, "20");
  feed->RegisterNewMessage(MessageType::Money, "30");
  world.frames(1);
  ASSERT_EQ(shown(), (std::vector<std::string>{"10 money"}));
  GameplayUtils::PauseGame();
  // These 300 frames would be ten intervals at normal speed, enough to show both waiting messages
  // and more.
  world.frames(60 * 5);
  EXPECT_EQ(shown(), (std::vector<std::string>{"10 money"}));
  EXPECT_EQ(feed->WaitingCount(), 2u);
  GameplayUtils::ResumeGame();
  // Longer than one interval of 0.5 seconds and shorter than two, so exactly one more line is due.
  world.seconds(0.6f);
  EXPECT_EQ(shown(), (std::vector<std::string>{"10 money", "20 money"}));
}

TEST_F(Feed, AHiddenFeedKeepsItsQueue) {
  // Switching off the start position is what hides the feed here. The manager's own object stays
  // active.
  start->setActive(false);
  feed->ShowRadioName("Rock FM");
  feed->RegisterNewMessage(MessageType::SitInCar, "Sedan");
  // Time for eight intervals, yet both messages must still be waiting, the radio name in the same
  // queue as the ordinary one.
  world.seconds(4.0f);
  EXPECT_EQ(feed->ShownCount(), 0u);
  EXPECT_EQ(feed->WaitingCount(), 2u);
  start->setActive(true);
  world.frames(1);
  ASSERT_EQ(shown(), (std::vector<std::string>{"Rock FM"}));
  EXPECT_FLOAT_EQ(feed->ShownLine(0)->color.b, 1.0f);  // the radio's blue
  world.seconds(0.6f);
  EXPECT_EQ(shown(), (std::vector<std::string>{"Rock FM", "Sedan"}));
}

TEST_F(Feed, TheRadioFindsTheFeedAsItsNameFeed) {
  EXPECT_EQ(world.engine().findObjectOfType<IRadioNameFeed>(), feed);
}

TEST_F(Feed, LineObjectsAreReusedOnceThePoolIsWarm) {
  auto cycle = [&] {
    // The fifth line appears about 2 seconds in, which leaves some 4 seconds of the cycle for
    // every line to expire and go back to the pool.
    for (int i = 0; i < 5; ++i) feed->RegisterNewMessage(MessageType::Gems, "1");
    world.seconds(6.0f);
  };
  // Warm: the pool has grown to the busiest moment and refilled behind it.
  for (int i = 0; i < 3; ++i) cycle();
  // Taken after the warm-up. If later cycles raised this total, lines would be created anew
  // instead of reused.
  const int made = PoolManager::Instance().TotalItemsCount;
  for (int i = 0; i < 3; ++i) cycle();
  EXPECT_EQ(PoolManager::Instance().TotalItemsCount, made);
}

TEST_F(Feed, BadInputIsReportedAndNothingBreaks) {
  // A kind outside the table: an error, then the plain text in white.
  feed->RegisterNewMessage(static_cast<MessageType>(42), "{0} odd");
  // The error is logged on registration, before any frame has run.
  EXPECT_TRUE(world.log().containsAt(vg::LogLevel::Error, "message kind 42"));
  world.frames(1);
  ASSERT_EQ(shown(), (std::vector<std::string>{"{0} odd"}));
  EXPECT_FLOAT_EQ(feed->ShownLine(0)->color.g, 1.0f);

  struct Case {
    const char* missing;
  } cases[] = {{"TextSample"}, {"InGameLogPanel"}, {"StartTextPosition"}};
  for (const Case& c : cases) {
    // A second manager next to the working one. It starts with all three references and loses one,
    // so the error must name exactly that one.
    InGameLogManager* broken = world.add<InGameLogManager>(std::string("Broken") + c.missing);
    broken->TextSample = feed->TextSample;
    broken->InGameLogPanel = feed->InGameLogPanel;
    broken->StartTextPosition = feed->StartTextPosition;
    if (std::string(c.missing) == "TextSample") broken->TextSample.reset();
    if (std::string(c.missing) == "InGameLogPanel") broken->InGameLogPanel.reset();
    if (std::string(c.missing) == "StartTextPosition") broken->StartTextPosition.reset();
    // Without this, an error left by an earlier step could satisfy the check below.
    world.log().clear();
    broken->RegisterNewMessage(MessageType::Money, "5");
    EXPECT_TRUE(world.log().containsAt(vg::LogLevel::Error, c.missing)) << c.missing;
    // The message is dropped, not kept for a time when the reference is set.
    EXPECT_EQ(broken->WaitingCount(), 0u) << c.missing;
    world.frames(2);
  }
}

// A limit of 1 leaves no line on screen after the frame that takes it from the queue, and 0 and -5
// must give the same result.
TEST_F(Feed, ACountBelowOneCountsAsOne) {
  for (int max : {1, 0, -5}) {
    feed->MaxMessageCount = max;
    feed->RegisterNewMessage(MessageType::Collect, "1");
    world.frames(1);
    EXPECT_EQ(feed->ShownCount(), 0u) << max;
    EXPECT_EQ(feed->WaitingCount(), 0u) << max;
    // Lets the interval pass, so the next message is not held back by the pace of lines.
    world.seconds(0.6f);
  }
}

// Uses no fixture, since that would create a feed. The null results also show that a feed from an
// earlier test is not left behind in the static access points.
TEST(FeedAccess, WithoutAFeedTheAccessorSaysSo) {
  vg::TestWorld world;
  EXPECT_EQ(InGameLogManager::Instance(), nullptr);
  EXPECT_TRUE(world.log().containsAt(vg::LogLevel::Error, "InGameLogManager is not initialized"));
  EXPECT_EQ(IInGameLog::Current(), nullptr);
}

}  // namespace
