// The event hub: which listeners an event reaches, and how quests move
// between available, active and done.
#include <gtest/gtest.h>

#include <functional>
#include <map>

#include "QuestWorld.h"
#include "core/BaseProfile.h"
#include "engine/physics/SphereCollider.h"
#include "player/CharacterSensor.h"
#include "quests/CollectItemsTask.h"
#include "quests/CounterTask.h"
#include "quests/IQwestScreenMark.h"
#include "quests/QwestArrowToggle.h"
#include "quests/QwestPoint.h"
#include "quests/QwestProfile.h"
#include "quests/QwestTimerManager.h"

namespace {

using questtest::QuestWorld;
using Hub = QuestWorld;

// Each row raises one event and lists what three listeners record: the task of quest A, the task
// of quest T and an achievement. With no countdown the active A hears the task events. While T
// counts down, T hears them in place of A. Level, shop, collection and sinking events reach the
// achievement alone, and a bought item reaches the task alone.
TEST_F(Hub, EachEventReachesTheWalksItBelongsTo) {
  struct Case {
    const char* name;
    bool timed;  // quest T runs its countdown
    std::function<void(IEvent&)> raise;
    // Names in the order they were heard. An empty list is a check too: that listener must have
    // heard nothing.
    std::vector<std::string> taskA, taskT, achievement;
  } cases[] = {
      {"kill",
       false,
       [](IEvent& e) { e.NpcKilledEvent({}, Game::Factions::Faction::Gang, nullptr, nullptr); },
       {"kill"},
       {},
       {"kill"}},
      {"kill in a countdown",
       true,
       [](IEvent& e) { e.NpcKilledEvent({}, Game::Factions::Faction::Gang, nullptr, nullptr); },
       {},
       {"kill"},
       {"kill"}},
      {"death: tasks hear no kind",
       false,
       [](IEvent& e) { e.PlayerDeadEvent(DethType::Drowing); },
       {"dead0"},
       {},
       {"dead1"}},
      {"get in", false, [](IEvent& e) { e.GetIntoVehicleEvent(nullptr); }, {"in"}, {}, {"in"}},
      {"level-up", false, [](IEvent& e) { e.GetLevelEvent(3); }, {}, {}, {"level"}},
      {"purchase", false, [](IEvent& e) { e.GetShopEvent(); }, {}, {}, {"shop"}},
      {"collection",
       false,
       [](IEvent& e) { e.PickUpCollectionEvent("Batteries"); },
       {},
       {},
       {"collection"}},
      {"car sank", false, [](IEvent& e) { e.VehicleDrawingEvent(nullptr); }, {}, {}, {"sank"}},
      {"item bought", false, [](IEvent& e) { e.BuyItemEvent(nullptr); }, {"buy"}, {}, {}},
      {"item bought in a countdown",
       true,
       [](IEvent& e) { e.BuyItemEvent(nullptr); },
       {},
       {"buy"},
       {}},
  };
  // The timer is shared by the rows, while the hub and its quests are made anew for each one. A
  // row must therefore end its countdown before the next begins.
  auto* timer = world.add<QwestTimerManager>("Timer");
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    auto* hub = world.add<GameEventManager>("Hub");
    std::vector<std::unique_ptr<Qwest>> qs;
    for (const char* n : {"A", "T"}) {
      auto q = std::make_unique<Qwest>();
      q->Name = n;
      q->ShowQwestCompletePanel = false;
      q->AddTask(std::make_unique<questtest::Recorder>());
      qs.push_back(std::move(q));
    }
    // Taken before the vector is moved into the hub. The quests live on the heap, so the move
    // leaves these references valid.
    Qwest& a = *qs[0];
    Qwest& t = *qs[1];
    hub->SetQwests(std::move(qs));
    questtest::Achievement ach;
    hub->AddAchievement(ach);
    // One frame lets the hub run its creation step, which makes the quests available before the
    // first start.
    world.frames(1);
    // A has to start before T, because a running countdown refuses other starts.
    ASSERT_TRUE(hub->StartQwest(a));
    if (c.timed) {
      // A time above zero is what makes T a timed quest. In the other rows T is never started, so
      // its expected list stays empty.
      t.TimerValue = 60.0f;
      ASSERT_TRUE(hub->StartQwest(t));
    }
    c.raise(hub->Event());
    // In the death row the task records dead0 although the event was raised with Drowing, while
    // the achievement records dead1. The kind reaches achievements only.
    EXPECT_EQ(QuestWorld::Task(a).heard, c.taskA);
    EXPECT_EQ(QuestWorld::Task(t).heard, c.taskT);
    EXPECT_EQ(ach.heard, c.achievement);
    timer->EndCountdown();
    // Destroyed at once, so that the next row's hub is the only one when it is created.
    world.engine().destroyImmediate(&hub->object());
  }
}

// The level event would be recorded by an unfinished achievement, as the table above shows, so an
// empty list proves that IsDone was honoured.
TEST_F(Hub, AnAchievementDoneAlreadyIsNotWalked) {
  questtest::Achievement done;
  done.done = true;
  StartHub();
  hub->AddAchievement(done);
  hub->Event().GetLevelEvent(2);
  EXPECT_TRUE(done.heard.empty());
}

// The countdown blocks the start of B even though B is untimed. A refused start must leave B in
// the available list, so that it can be started later.
TEST_F(Hub, WhileATimedQuestRunsNoOtherQuestStarts) {
  world.add<QwestTimerManager>("Timer");
  Qwest& t = AddQwest("T", 1, 30.0f);
  Qwest& b = AddQwest("B");
  StartHub();
  ASSERT_TRUE(hub->StartQwest(t));
  EXPECT_EQ(hub->CurrentTimeQwest, &t);
  EXPECT_FALSE(hub->StartQwest(b));
  EXPECT_TRUE(Available(b));
}

TEST_F(Hub, ResolvingStoresTheQuestAndPlacesItsFollowUpsAndARestartKeepsThat) {
  Qwest& first = AddQwest("First");
  Qwest& next = AddQwest("Next");
  Qwest& other = AddQwest("Other");
  // The link is set on both sides by hand: the parent on the follow-up, and the follow-up in the
  // parent's tree. Next stays unavailable until First is resolved, while Other has no parent and
  // is offered from the beginning.
  next.ParentQwest = &first;
  first.QwestTree.push_back(&next);
  first.Rewards.MoneyReward = 0;
  StartHub();
  EXPECT_TRUE(Available(first));
  EXPECT_FALSE(Available(next));
  EXPECT_TRUE(Available(other));
  ASSERT_TRUE(hub->StartQwest(first));
  EXPECT_TRUE(Active(first));
  EXPECT_FALSE(Available(first));
  EXPECT_EQ(hub->MarkedQwest, &first);
  // The recorder ends when the reached task is itself. It has no NextTask, so moving on resolves
  // the whole quest.
  hub->Event().PointReachedEvent({}, &Task(first));
  EXPECT_FALSE(Active(first));
  EXPECT_FALSE(Available(first));
  // Resolving First opens its follow-up in the same call, with no further frame.
  EXPECT_TRUE(Available(next));
  EXPECT_EQ(QwestProfile::QwestStatus(), (std::map<std::string, bool>{{"First", true}}));
  EXPECT_TRUE(feed.Has(MessageType::QuestFinished, "First"));

  // After a restart the creation step places exactly what is left.
  world.engine().destroyImmediate(&hub->object());
  // The second hub gets newly built quests with the same names. Only the stored status links them
  // to the earlier run, so the name is the key that must stay stable.
  AddQwest("First");
  Qwest& next2 = AddQwest("Next");
  Qwest& other2 = AddQwest("Other");
  // The earlier list was handed to the first hub, so the new First is at index 0 again.
  Qwest& first2 = *pending[0];
  next2.ParentQwest = &first2;
  first2.QwestTree.push_back(&next2);
  StartHub();
  // First is stored as done and is not offered again. Next is offered although its parent never
  // ran in this hub.
  EXPECT_FALSE(Available(first2));
  EXPECT_TRUE(Available(next2));
  EXPECT_TRUE(Available(other2));
}

// A repeatable quest returns to the available list when it is resolved. Its name must not enter
// the stored status, or a restart would treat it as finished for good.
TEST_F(Hub, ARepeatableQuestComesBackAndIsNotStored) {
  Qwest& patrol = AddQwest("Patrol");
  patrol.RepeatableQuest = true;
  StartHub();
  ASSERT_TRUE(hub->StartQwest(patrol));
  hub->Event().PointReachedEvent({}, &Task(patrol));
  EXPECT_TRUE(Available(patrol));
  EXPECT_FALSE(Active(patrol));
  EXPECT_TRUE(QwestProfile::QwestStatus().empty());
  EXPECT_TRUE(hub->StartQwest(patrol));
}

// The mark goes to the latest started quest. When B fails it falls back to A, and when A fails too
// no active quest is left and the mark becomes null.
TEST_F(Hub, FailingTheMarkedQuestMarksTheFirstOtherAndMakesItAvailableAgain) {
  Qwest& a = AddQwest("A");
  Qwest& b = AddQwest("B");
  StartHub();
  hub->StartQwest(a);
  hub->StartQwest(b);
  EXPECT_EQ(hub->MarkedQwest, &b);
  hub->QwestFailed(b);
  EXPECT_EQ(hub->MarkedQwest, &a);
  EXPECT_TRUE(Available(b));
  EXPECT_TRUE(feed.Has(MessageType::QuestFailed, "B"));
  hub->QwestFailed(a);
  EXPECT_EQ(hub->MarkedQwest, nullptr);
  // Failing or resolving what is not active changes nothing.
  hub->QwestFailed(a);
  // A is already back in the available list here. If this call were not ignored, A would be stored
  // as done and the empty status below would fail.
  hub->QwestResolved(a);
  EXPECT_TRUE(Available(a));
  EXPECT_TRUE(QwestProfile::QwestStatus().empty());
}

// A first task that ends at once resolves its quest inside the start.
TEST_F(Hub, AQuestDoneAtItsStartIsResolvedAndLeavesNoCountdownBehind) {
  world.add<QwestTimerManager>("Timer");
  // A counter of 1 is used up by its first start, so the quest has no task left to wait for and
  // ends before StartQwest returns.
  auto once = [](const char* name, bool repeatable, float timer) {
    auto q = std::make_unique<Qwest>();
    q->Name = name;
    q->TimerValue = timer;
    q->RepeatableQuest = repeatable;
    q->ShowQwestCompletePanel = false;
    auto counter = std::make_unique<CounterTask>();
    counter->TaskChecksCount = 1;
    q->AddTask(std::move(counter));
    return q;
  };
  Qwest& timed = AddQwest(once("TimedAtOnce", false, 40.0f));
  Qwest& again = AddQwest(once("RepeatAtOnce", true, 0.0f));
  Qwest& later = AddQwest("Later");
  StartHub();
  // The start still reports true, although the quest is already resolved by the time the call
  // returns.
  ASSERT_TRUE(hub->StartQwest(timed));
  // The start must not set the timed quest or the countdown after the quest has ended. A leftover
  // would block later quests, which the start of Later checks.
  EXPECT_EQ(hub->CurrentTimeQwest, nullptr);
  EXPECT_FALSE(Active(timed));
  EXPECT_FALSE(QwestTimerManager::Instance().countdown);
  EXPECT_EQ(QwestProfile::QwestStatus().count("TimedAtOnce"), 1u);
  EXPECT_TRUE(hub->StartQwest(later));
  ASSERT_TRUE(hub->StartQwest(again));
  // The quest was taken from the available list and put back within one call. It must end up
  // available and not active, whatever the order of those steps inside the start.
  EXPECT_TRUE(Available(again));
  EXPECT_FALSE(Active(again));
}

// A quest whose task hears the world directly may end during another's countdown.
TEST_F(Hub, AQuestFinishedDuringAnothersCountdownIsResolvedAndPaidOnce) {
  world.add<QwestTimerManager>("Timer");
  Qwest& side = AddQwest("Side");
  side.Rewards.MoneyReward = 10;
  Qwest& timed = AddQwest("Timed", 1, 60.0f);
  StartHub();
  // Side has to start first, since the countdown of Timed would refuse it.
  ASSERT_TRUE(hub->StartQwest(side));
  ASSERT_TRUE(hub->StartQwest(timed));
  // Moving to no task ends the quest directly. A hub event would not do here, because during the
  // countdown it goes to the task of Timed and not to Side.
  side.MoveToTask(nullptr);
  EXPECT_FALSE(Active(side));
  EXPECT_EQ(QwestProfile::QwestStatus().count("Side"), 1u);
  // Resolving Side must leave the countdown's owner alone: Timed is still both the current timed
  // quest and active.
  EXPECT_EQ(hub->CurrentTimeQwest, &timed);
  EXPECT_TRUE(Active(timed));
}

TEST_F(Hub, GoingBackFromTheFirstTaskFailsTheQuestUnpaidAndUnstored) {
  Qwest& q = AddQwest("Q", 2);
  q.Rewards.MoneyReward = 50;
  StartHub();
  ASSERT_TRUE(hub->StartQwest(q));
  // The first task has no PrevTask, so going back fails the quest. It becomes available again,
  // with a failure line in the feed and no finished line.
  Task(q).GoBack();
  EXPECT_FALSE(Active(q));
  EXPECT_TRUE(Available(q));
  EXPECT_TRUE(QwestProfile::QwestStatus().empty());
  EXPECT_FALSE(feed.Has(MessageType::QuestFinished, "Q"));
  EXPECT_TRUE(feed.Has(MessageType::QuestFailed, "Q"));
}

// No timer is added to this world. The start is refused before the quest leaves the available
// list, and the reason is logged as an error.
TEST_F(Hub, ATimedQuestWithoutATimerIsRefusedAndStaysAvailable) {
  Qwest& t = AddQwest("T", 1, 30.0f);
  StartHub();
  EXPECT_FALSE(hub->StartQwest(t));
  EXPECT_TRUE(Available(t));
  EXPECT_TRUE(world.log().containsAt(vg::LogLevel::Error, "Qwest Timer Manager not found!"));
}

TEST_F(Hub, WithoutAHubTheAccessorThrowsItsText) {
  try {
    GameEventManager::Instance();
    // FAIL leaves the test without throwing, so the catch below sees only what the accessor
    // throws.
    FAIL() << "no exception";
  } catch (const std::exception& e) {
    EXPECT_STREQ(e.what(), "GameEventManager is not initialized");
  }
}

// Text that cannot be read as a status must give an empty map and not an exception.
TEST_F(Hub, AnUnreadableStatusReadsEmptyAndUnknownNamesAreKept) {
  BaseProfile::StoreValue(std::string("{not json"), "QwestStatus");
  // Stored as text of another kind: healed to the empty map.
  EXPECT_TRUE(QwestProfile::QwestStatus().empty());
  // No quest of this name exists in the hub. Storing Q must add to the map and not rebuild it from
  // the known quests, or the old entry would be lost.
  QwestProfile::SetQwestStatus({{"RetiredQuest", true}});
  Qwest& q = AddQwest("Q");
  StartHub();
  ASSERT_TRUE(hub->StartQwest(q));
  hub->Event().PointReachedEvent({}, &Task(q));
  EXPECT_EQ(QwestProfile::QwestStatus(),
            (std::map<std::string, bool>{{"Q", true}, {"RetiredQuest", true}}));
}

// The comparison is exact in content and order, so a key added to this list has to be added here
// too.
TEST_F(Hub, TheQuestKeysGoWithANewGame) {
  const auto& keys = BaseProfile::ProgressKeyNames(BaseProfile::ProgressKeys::QwestProfileList);
  EXPECT_EQ(keys, (std::vector<std::string>{"QwestStatus", "QwestArrow"}));
}

}  // namespace

namespace {

// Entering a point counts only if its task can hear it. During the countdown of Timed the point
// must keep its task, otherwise Side could never be finished there afterwards.
TEST_F(Hub, APointEnteredDuringAnotherQuestsCountdownStaysForItsTask) {
  world.add<QwestTimerManager>("Timer");
  Qwest& side = AddQwest("Side");
  Qwest& timed = AddQwest("Timed", 1, 60.0f);
  StartHub();
  ASSERT_TRUE(hub->StartQwest(side));
  ASSERT_TRUE(hub->StartQwest(timed));
  auto* point = world.add<QwestPoint>("Point");
  point->Task = side.TasksList[0];
  vg::SceneObject* sensor = world.create("HeroSensor");
  auto* collider = sensor->addComponent<vg::SphereCollider>();
  // The point is handed only the collider, so the sensor component sits on the same object to
  // identify who entered.
  sensor->addComponent<CharacterSensor>();
  point->onTriggerEnter(*collider);
  EXPECT_EQ(point->Task, side.TasksList[0]);
  EXPECT_TRUE(Active(side));
  // Failing Timed ends its countdown. The same entry then reaches Side's task, which ends the
  // quest, and the point lets go of the task.
  hub->QwestFailed(timed);
  point->onTriggerEnter(*collider);
  EXPECT_EQ(point->Task, nullptr);
  EXPECT_FALSE(Active(side));
  EXPECT_EQ(QwestProfile::QwestStatus().count("Side"), 1u);
}

}  // namespace

namespace {

struct ScreenMark : IQwestScreenMark {
  // Null while the mark is hidden, so this one field tells both whether the mark is shown and
  // where it points.
  vg::Transform* pointed = nullptr;
  int hides = 0;
  void PointQuestMark(vg::Transform& target) override { pointed = &target; }
  void HideQuestMark() override {
    pointed = nullptr;
    ++hides;
  }
};

// The collect task has no previous task, so a death during it fails the quest. The quest must come
// back as available, with nothing stored and no finished line.
TEST_F(Hub, ADeathInAFirstCollectTaskFailsTheQuestUnpaid) {
  auto q = std::make_unique<Qwest>();
  q->Name = q->QwestTitle = "Collect";
  q->Rewards.MoneyReward = 40;
  q->AddTask(std::make_unique<CollectItemsTask>());
  Qwest& collect = AddQwest(std::move(q));
  StartHub();
  ASSERT_TRUE(hub->StartQwest(collect));
  hub->Event().PlayerDeadEvent(DethType::Falling);
  EXPECT_FALSE(Active(collect));
  EXPECT_TRUE(Available(collect));
  EXPECT_TRUE(QwestProfile::QwestStatus().empty());
  EXPECT_TRUE(feed.Has(MessageType::QuestFailed, "Collect"));
  EXPECT_FALSE(feed.Has(MessageType::QuestFinished, "Collect"));
}

TEST_F(Hub, TheScreenMarkFollowsTheMarkedTargetAndTheStoredSwitch) {
  ScreenMark mark;
  IQwestScreenMark::Register(&mark);
  Qwest& q = AddQwest("Q");
  StartHub();
  vg::SceneObject* target = world.create("Target");
  // The target is set before the start, because starting the quest is what places the mark.
  q.TasksList[0]->Target = target;
  ASSERT_TRUE(hub->StartQwest(q));
  EXPECT_EQ(mark.pointed, &target->transform());
  auto* toggle = world.add<QwestArrowToggle>("ArrowToggle");
  // Switching off stores the choice and hides the mark at once. Switching on again finds the
  // target of the marked quest without a new start.
  toggle->Toggle(false);
  EXPECT_FALSE(QwestProfile::QwestArrow());
  EXPECT_EQ(mark.pointed, nullptr);
  toggle->Toggle(true);
  EXPECT_EQ(mark.pointed, &target->transform());
  // The mark is a local object, so it is unregistered before it goes out of scope.
  IQwestScreenMark::Unregister(&mark);
}

}  // namespace
