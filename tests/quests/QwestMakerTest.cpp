// The layout tool: quest nodes to quests, and a faulty quest left out alone.
#include <gtest/gtest.h>

#include <functional>

#include "QuestWorld.h"
#include "engine/core/SceneObject.h"
#include "quests/CounterTask.h"
#include "quests/BuyGameItemTaskNode.h"
#include "quests/CounterTaskNode.h"
#include "quests/QwestMaker.h"
#include "quests/QwestNode.h"
#include "quests/ReachPointTaskNode.h"

namespace {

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
    world.create("Spot")->transform().setPosition({5, 0, 7});
  }
  QwestNode* Quest(const std::string& name, vg::SceneObject* parent = nullptr) {
    vg::SceneObject* o = world.create(name, parent ? parent : container);
    auto* node = o->addComponent<QwestNode>();
    node->QwestTitle = name;
    return node;
  }
  template <class N>
  N* Task(QwestNode* quest, const std::string& text) {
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
  ASSERT_EQ(q.TasksList.size(), 3u);
  EXPECT_EQ(q.TasksList[0]->NextTask, q.TasksList[1]);
  // The designers' links replace the child order: b ends the quest.
  EXPECT_EQ(q.TasksList[1]->NextTask, nullptr);
  EXPECT_EQ(qs[1]->ParentQwest, &q);
  EXPECT_EQ(q.QwestTree, (std::vector<Qwest*>{qs[1].get()}));
}

TEST_F(Layout, AFaultyQuestIsLeftOutNamedAndTheOthersStay) {
  struct Case {
    const char* name;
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
      {"counter of zero", [](Layout& l, QwestNode& q) { l.Task<CounterTaskNode>(&q, "count")->Counts = 0; },
       "Counts is 0"},
      {"counter returning to itself",
       [](Layout& l, QwestNode& q) {
         auto* c = l.Task<CounterTaskNode>(&q, "count");
         c->Counts = 2;
         c->ReturnTask = c;
       },
       "ReturnTask is the counter itself"},
      {"missing point",
       [](Layout& l, QwestNode& q) { l.Task<ReachPointTaskNode>(&q, "go")->PointPath = "City/Points/Nowhere"; },
       "no point \"City/Points/Nowhere\""},
      {"missing start point",
       [](Layout& l, QwestNode& q) {
         l.Task<TaskNode>(&q, "t");
         q.StartPointPath = "City/Points/NoStart";
       },
       "no start point \"City/Points/NoStart\""},
      {"unknown item", [](Layout& l, QwestNode& q) { l.Task<BuyGameItemTaskNode>(&q, "buy")->ItemID = 999; },
       "unknown item 999"},
      {"link outside the quest",
       [](Layout& l, QwestNode& q) {
         QwestNode* other = l.Quest("Elsewhere");
         auto* far = l.Task<TaskNode>(other, "far");
         l.Task<TaskNode>(&q, "near")->NextTask = far;
       },
       "TaskNode-Task corresponding failed Bad->near("},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    world.log().clear();
    for (vg::Transform* child : std::vector<vg::Transform*>(container->transform().children()))
      world.engine().destroyImmediate(&child->object());
    Task<TaskNode>(Quest("Good"), "fine");
    QwestNode* bad = Quest("Bad");
    c.spoil(*this, *bad);
    auto qs = maker->Rebuild();
    auto names = Names(qs);
    EXPECT_NE(std::find(names.begin(), names.end(), "Good"), names.end());
    EXPECT_EQ(std::find(names.begin(), names.end(), "Bad"), names.end());
    EXPECT_TRUE(world.log().containsAt(vg::LogLevel::Error, "quest \"Bad\" left out"));
    EXPECT_TRUE(world.log().contains(c.error)) << "expected: " << c.error;
  }
}

TEST_F(Layout, ARepeatedNameLeavesTheSecondOut) {
  Task<TaskNode>(Quest("Twice"), "one");
  Task<TaskNode>(Quest("Twice"), "two");
  auto qs = maker->Rebuild();
  ASSERT_EQ(qs.size(), 1u);
  EXPECT_EQ(qs[0]->TasksList[0]->TaskText, "one");
  EXPECT_TRUE(world.log().contains("its name is used by another quest"));
}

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
  auto q = std::make_unique<Qwest>();
  q->Name = "Patrol";
  q->ShowQwestCompletePanel = false;
  auto& a = static_cast<questtest::Recorder&>(q->AddTask(std::make_unique<questtest::Recorder>()));
  auto counter = std::make_unique<CounterTask>();
  counter->TaskChecksCount = 3;
  counter->ReturnTask = &a;
  BaseTask& c = q->AddTask(std::move(counter));
  a.NextTask = &c;
  Qwest& patrol = AddQwest(std::move(q));
  hubObject->setActive(true);
  hub->SetQwests(std::move(pending));
  world.frames(1);
  ASSERT_TRUE(hub->StartQwest(patrol));
  for (int round = 1; round <= 3; ++round) {
    EXPECT_EQ(a.starts, round);
    EXPECT_TRUE(Active(patrol)) << round;
    hub->Event().PointReachedEvent({}, &a);
  }
  EXPECT_FALSE(Active(patrol));
  EXPECT_EQ(a.starts, 3);
}

}  // namespace
