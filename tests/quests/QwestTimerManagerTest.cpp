// The quest countdown: its display, extra time and the failure at zero.
#include <gtest/gtest.h>

#include "QuestWorld.h"
#include "engine/core/SceneObject.h"
#include "engine/ui/Text.h"
#include "quests/QwestTimerManager.h"

namespace {

using Countdown = questtest::QuestWorld;

// Fractions are cut, not rounded, so 59.99 shows as 00:59. Negative time shows as zero, and
// minutes grow past two digits instead of wrapping: 6000 s is 100:00.
TEST(QwestTimerText, ShowsTwoDigitMinutesAndSeconds) {
  struct Case {
    float seconds;
    const char* text;
  } cases[] = {{125.0f, "02:05"}, {65.0f, "01:05"}, {59.99f, "00:59"},
               {0.0f, "00:00"},   {-3.0f, "00:00"}, {6000.0f, "100:00"}};
  for (const Case& c : cases)
    EXPECT_EQ(QwestTimerManager::FormatTime(c.seconds), c.text) << c.seconds;
}

TEST_F(Countdown, RunsDownAndFailsItsQuestAtZero) {
  auto* text = world.add<vg::Text>("TimerText");
  auto* timer = world.add<QwestTimerManager>("Timer");
  timer->TimerText = text;
  Qwest& q = AddQwest("Timed", 1, 2.0f);
  StartHub();
  ASSERT_TRUE(hub->StartQwest(q));
  EXPECT_TRUE(text->object().activeSelf());
  EXPECT_EQ(text->text, "00:02");
  // After 1.2 s of the 2 s limit, 0.8 s remain. The display cuts that to 00:00 while the quest
  // still runs, so a zero on screen does not yet mean failure. The next second brings the total to
  // 2.2 s and the quest fails.
  world.seconds(1.2f);
  EXPECT_EQ(text->text, "00:00");
  EXPECT_TRUE(Active(q));
  world.seconds(1.0f);
  EXPECT_FALSE(Active(q));
  EXPECT_TRUE(Available(q));
  EXPECT_EQ(hub->CurrentTimeQwest, nullptr);
  EXPECT_FALSE(timer->countdown);
  EXPECT_FALSE(text->object().activeSelf());
  EXPECT_TRUE(feed.Has(MessageType::QuestFailed, "Timed"));
}

TEST_F(Countdown, ATasksExtraTimeCountsOnlyInATimedQuest) {
  auto* timer = world.add<QwestTimerManager>("Timer");
  Qwest& timed = AddQwest("Timed", 2, 30.0f);
  Qwest& plain = AddQwest("Plain", 2);
  timed.TasksList[1]->AdditionalTimer = 7.9f;
  plain.TasksList[1]->AdditionalTimer = 7.9f;
  StartHub();
  // The untimed quest runs first, with no countdown active, so its task's 7.9 s have nothing to
  // extend and no message is fed.
  ASSERT_TRUE(hub->StartQwest(plain));
  hub->Event().PointReachedEvent({}, plain.TasksList[0]);
  EXPECT_FALSE(feed.Has(MessageType::AddQuestTime, "7"));
  ASSERT_TRUE(hub->StartQwest(timed));
  // Read after the start and compared with no frame in between, so the difference is the extra
  // time alone. The message shows whole seconds, 7 for 7.9.
  const float before = timer->currentTimerValue;
  hub->Event().PointReachedEvent({}, timed.TasksList[0]);
  EXPECT_NEAR(timer->currentTimerValue - before, 7.9f, 1e-4f);
  EXPECT_TRUE(feed.Has(MessageType::AddQuestTime, "7"));
}

// The countdown remembers the quest it was started for, and a cancellation stops it only when it
// names that same quest. Both calls go straight to the timer, without the hub.
TEST_F(Countdown, CancellingAnotherQuestLeavesTheCountdown) {
  auto* timer = world.add<QwestTimerManager>("Timer");
  Qwest& timed = AddQwest("Timed", 1, 30.0f);
  Qwest& other = AddQwest("Other");
  StartHub();
  timer->StartCountdown(30.0f, timed);
  timer->QwestCanceled(other);
  EXPECT_TRUE(timer->countdown);
  timer->QwestCanceled(timed);
  EXPECT_FALSE(timer->countdown);
}

}  // namespace
