// The layout tool: quest nodes to quests, and a faulty quest left out alone.
#include <gtest/gtest.h>

#include <functional>

#include "QuestWorld.h"
#include "engine/core/SceneObject.h"
#include "quests/BuyGameItemTaskNode.h"
#include "quests/CollectItemTaskNode.h"
#include "quests/ComboTaskNode.h"
#include "quests/CounterTask.h"
#include "quests/CounterTaskNode.h"
#include "quests/IComboEvents.h"
#include "quests/MassacreTaskNode.h"
#include "quests/QwestMaker.h"
#include "quests/QwestNode.h"
#include "quests/ReachPointTaskNode.h"
#include "quests/StealAVehicleTaskNode.h"

namespace {

// Builds the scene the tool reads: a container named Qwests under the hub's object, with quest
// nodes below it and task nodes below those. The hub starts inactive, so a test decides when
// quests are built and when the hub begins to run.
struct Layout : questtest::QuestWorld {
  vg::SceneObject* hubObject = nullptr;
  vg::SceneObject* container = nullptr;
  QwestMaker* maker = nullptr;
  Layout() {
    hubObject = world.create("GameEventManager");
    hubObject->setActive(false);  // the test runs the tool itself
    hub = hubObject->addComponent<GameEventManager>();
    maker = hubObject->addComponent<QwestMaker>();
    container = world.create("Qwests", hubObject);
    // A point that task nodes can name by path. Its absence is tested with other paths.
    world.create("Spot")->transform().setPosition({5, 0, 7});
  }
  // Without a parent the quest goes straight into the container. Given another quest's object it
  // becomes a follow-up of that quest.
  QwestNode* Quest(const std::string& name, vg::SceneObject* parent = nullptr) {
    vg::SceneObject* o = world.create(name, parent ? parent : container);
    auto* node = o->addComponent<QwestNode>();
    node->QwestTitle = name;
    return node;
  }
  template <class N>
  N* Task(QwestNode* quest, const std::string& text) {
    // Tasks are children of the quest's object, and the order of creation gives their order in
    // TasksList.
    vg::SceneObject* o = world.create(text, &quest->object());
    auto* node = o->addComponent<N>();
    node->TaskText = text;
    return node;
  }
  std::vector<std::string> Names(const std::vector<std::unique_ptr<Qwest>>& qs) {
    std::vector<std::string> out;
    for (const auto& q : qs) out.push_back(q->Name);
    return out;
  }
};

// Nesting one quest node in another must give a parent link and an entry in the parent's tree. The
// parent comes before its follow-up in the result.
TEST_F(Layout, NodesBecomeQuestsWithLinkedTasksAndFollowUps) {
  QwestNode* first = Quest("First");
  auto* a = Task<ReachPointTaskNode>(first, "a");
  auto* b = Task<ReachPointTaskNode>(first, "b");
  Task<ReachPointTaskNode>(first, "c");  // not linked: never reached
  a->NextTask = b;
  a->PointPath = "Spot";
  QwestNode* next = Quest("Next", &first->object());
  Task<ReachPointTaskNode>(next, "n");
  auto qs = maker->Rebuild();
  ASSERT_EQ(Names(qs), (std::vector<std::string>{"First", "Next"}));
  Qwest& q = *qs[0];
  // The unlinked third task is still built and kept in the list, although no link leads to it.
  ASSERT_EQ(q.TasksList.size(), 3u);
  EXPECT_EQ(q.TasksList[0]->NextTask, q.TasksList[1]);
  // The designers' links replace the child order: b ends the quest.
  EXPECT_EQ(q.TasksList[1]->NextTask, nullptr);
  EXPECT_EQ(qs[1]->ParentQwest, &q);
  EXPECT_EQ(q.QwestTree, (std::vector<Qwest*>{qs[1].get()}));
}

// Each row damages the quest Bad in one way. The tool must leave out that quest, log its name with
// the reason, and still build Good.
TEST_F(Layout, AFaultyQuestIsLeftOutNamedAndTheOthersStay) {
  struct Case {
    const char* name;
    // Receives Bad with a title but no tasks yet. The first row therefore does nothing, and the
    // rows about other faults add a task first.
    std::function<void(Layout&, QwestNode&)> spoil;
    const char* error;
  } cases[] = {
      {"no tasks", [](Layout&, QwestNode&) {}, "no tasks"},
      {"negative timer",
       [](Layout& l, QwestNode& q) {
         l.Task<TaskNode>(&q, "t");
         q.TimerValue = -1.0f;
       },
       "TimerValue is negative"},
      {"negative extra time",
       [](Layout& l, QwestNode& q) { l.Task<TaskNode>(&q, "t")->AdditionalTimer = -2.0f; },
       "AdditionalTimer is negative"},
      {"counter of zero",
       [](Layout& l, QwestNode& q) { l.Task<CounterTaskNode>(&q, "count")->Counts = 0; },
       "Counts is 0"},
      {"counter returning to itself",
       [](Layout& l, QwestNode& q) {
         auto* c = l.Task<CounterTaskNode>(&q, "count");
         // A valid count, so that the row fails for its return link and not for a count of zero.
         c->Counts = 2;
         c->ReturnTask = c;
       },
       "ReturnTask is the counter itself"},
      {"missing point",
       [](Layout& l, QwestNode& q) {
         l.Task<ReachPointTaskNode>(&q, "go")->PointPath = "City/Points/Nowhere";
       },
       "no point \"City/Points/Nowhere\""},
      {"missing start point",
       [](Layout& l, QwestNode& q) {
         l.Task<TaskNode>(&q, "t");
         q.StartPointPath = "City/Points/NoStart";
       },
       "no start point \"City/Points/NoStart\""},
      {"unknown item",
       [](Layout& l, QwestNode& q) { l.Task<BuyGameItemTaskNode>(&q, "buy")->ItemID = 999; },
       "unknown item 999"},
      {"unknown weapon",
       [](Layout& l, QwestNode& q) { l.Task<MassacreTaskNode>(&q, "kill")->WeaponItemID = 999; },
       "unknown weapon 999"},
      {"vehicle of no kind",
       [](Layout& l, QwestNode& q) {
         l.Task<StealAVehicleTaskNode>(&q, "steal")->VehicleType = Game::Vehicle::VehicleType::None;
       },
       "VehicleType None names no vehicle"},
      {"quest item kind without a template",
       [](Layout& l, QwestNode& q) {
         l.Task<CollectItemTaskNode>(&q, "collect")->QwestPickupType =
             QwestPickupType::DocumentsFolder;
       },
       "no quest pick-up template of kind DocumentsFolder"},
      {"link outside the quest",
       [](Layout& l, QwestNode& q) {
         // This quest is built in the same container, so the result can hold more than Good. That
         // is why the checks below search for names and do not compare the whole list.
         QwestNode* other = l.Quest("Elsewhere");
         auto* far = l.Task<TaskNode>(other, "far");
         l.Task<TaskNode>(&q, "near")->NextTask = far;
       },
       "TaskNode-Task corresponding failed Bad->near("},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Messages of an earlier row would otherwise satisfy the log checks of this one.
    world.log().clear();
    // The children are copied first, because destroying one changes the list being walked.
    for (vg::Transform* child : std::vector<vg::Transform*>(container->transform().children()))
      world.engine().destroyImmediate(&child->object());
    // Good is placed before Bad.
    Task<TaskNode>(Quest("Good"), "fine");
    QwestNode* bad = Quest("Bad");
    c.spoil(*this, *bad);
    auto qs = maker->Rebuild();
    auto names = Names(qs);
    EXPECT_NE(std::find(names.begin(), names.end(), "Good"), names.end());
    EXPECT_EQ(std::find(names.begin(), names.end(), "Bad"), names.end());
    EXPECT_TRUE(world.log().containsAt(vg::LogLevel::Error, "quest \"Bad\" left out"));
    // The reason is searched at any log level, while the line naming the quest has to be an error.
    EXPECT_TRUE(world.log().contains(c.error)) << "expected: " << c.error;
  }
}

// Names identify quests in the stored status, so they must be unique. The first in order keeps the
// name, and its task text shows which one stayed.
TEST_F(Layout, ARepeatedNameLeavesTheSecondOut) {
  Task<TaskNode>(Quest("Twice"), "one");
  Task<TaskNode>(Quest("Twice"), "two");
  auto qs = maker->Rebuild();
  ASSERT_EQ(qs.size(), 1u);
  EXPECT_EQ(qs[0]->TasksList[0]->TaskText, "one");
  EXPECT_TRUE(world.log().contains("its name is used by another quest"));
}

// Two separate faults: first the hub is there but its container is gone, then a maker stands on an
// object without a hub. Both give an empty list and an error in place of a crash.
TEST_F(Layout, WithoutAContainerOrHubTheToolSaysSo) {
  world.engine().destroyImmediate(container);
  EXPECT_TRUE(maker->Rebuild().empty());
  EXPECT_TRUE(world.log().containsAt(vg::LogLevel::Error, "QwestContainer not found"));
  auto* alone = world.add<QwestMaker>("Alone");
  EXPECT_TRUE(alone->Rebuild().empty());
  EXPECT_TRUE(world.log().containsAt(vg::LogLevel::Error, "GameEventManager not found"));
}

// Counter of 3 at the end of a two-task chain: the chain runs three times.
TEST_F(Layout, ACounterOfThreeRunsItsReturnChainTwiceThenEnds) {
  // Starting the quest runs a for the first time. The counter then takes 1 and returns to a, takes
  // 2 and returns again, and at 3 ends the quest, so a starts three times and the return happens
  // twice.
  auto q = std::make_unique<Qwest>();
  q->Name = "Patrol";
  q->ShowQwestCompletePanel = false;
  auto& a = static_cast<questtest::Recorder&>(q->AddTask(std::make_unique<questtest::Recorder>()));
  auto counter = std::make_unique<CounterTask>();
  counter->TaskChecksCount = 3;
  // The task to go back to while the count is not yet reached.
  counter->ReturnTask = &a;
  BaseTask& c = q->AddTask(std::move(counter));
  a.NextTask = &c;
  Qwest& patrol = AddQwest(std::move(q));
  // The fixture left the hub's object inactive, so it must be switched on before the frame that
  // runs its creation step. StartHub is not used here, because it would add a second hub.
  hubObject->setActive(true);
  hub->SetQwests(std::move(pending));
  world.frames(1);
  ASSERT_TRUE(hub->StartQwest(patrol));
  for (int round = 1; round <= 3; ++round) {
    // Checked before the point is reached: the start belonging to this round has already happened,
    // either by StartQwest or by the counter's return.
    EXPECT_EQ(a.starts, round);
    EXPECT_TRUE(Active(patrol)) << round;
    hub->Event().PointReachedEvent({}, &a);
  }
  EXPECT_FALSE(Active(patrol));
  EXPECT_EQ(a.starts, 3);
}

}  // namespace

namespace {

// No combo source is registered here, so the quest cannot be played. This is not a designer's
// mistake, so it gives an info line and no error, unlike the faulty quests above.
TEST_F(Layout, AQuestNeedingAPartNotInTheGameIsHeldBackWithAnInfoLine) {
  Task<TaskNode>(Quest("Good"), "fine");
  Task<ComboTaskNode>(Quest("Combo"), "combo");
  auto qs = maker->Rebuild();
  EXPECT_EQ(Names(qs), (std::vector<std::string>{"Good"}));
  EXPECT_TRUE(world.log().containsAt(vg::LogLevel::Info, "quest \"Combo\" held back: kill combos"));
  EXPECT_EQ(world.log().count(vg::LogLevel::Error), 0);
}

// A combo source driven by the test. It offers the two events for the task to subscribe to and
// keeps each meter update for checking.
struct Combos : IComboEvents {
  vg::Event<const ComboInfo&> weapon, overall;
  std::vector<std::pair<int, std::string>> meter;
  vg::Event<const ComboInfo&>& WeaponComboEvent() override { return weapon; }
  vg::Event<const ComboInfo&>& OverallComboEvent() override { return overall; }
  void ShowComboMeter(int m, const std::string& w) override { meter.emplace_back(m, w); }
};

TEST_F(Layout, AComboOfTheRequiredWeaponReachingTheCountEndsTheTask) {
  Combos combos;
  // Registered before the rebuild, because without a combo source the tool would hold this quest
  // back.
  IComboEvents::Register(&combos);
  auto* node = Task<ComboTaskNode>(Quest("Combo"), "combo");
  node->RequiredWeapon = 3;
  node->RequiredComboCount = 4;
  hubObject->setActive(true);
  hub->SetQwests(maker->Rebuild());
  world.frames(1);
  Qwest& q = *hub->GetQwest("Combo");
  ASSERT_TRUE(hub->StartQwest(q));
  // The values are the combo count, the weapon and its name. A count of 5 would be enough for the
  // required 4, but weapon 7 is not the required 3, so the quest goes on.
  combos.weapon.invoke({5, 7, "Bat"});  // another weapon: the meter goes off
  EXPECT_EQ(combos.meter.back(), (std::pair<int, std::string>{0, ""}));
  // The right weapon, but 3 is below 4: the status shows the progress and the task continues.
  combos.weapon.invoke({3, 3, "Pistol"});
  EXPECT_EQ(q.GetQwestStatus(), "Combo: combo\nMax combo achieved with Pistol: X3/4");
  // Reaching the count exactly is enough to end the task.
  combos.weapon.invoke({4, 3, "Pistol"});
  EXPECT_FALSE(Active(q));
  combos.weapon.invoke({5, 3, "Pistol"});  // unsubscribed
  // The source is local to the test and must not stay registered after it.
  IComboEvents::Unregister(&combos);
}

}  // namespace
