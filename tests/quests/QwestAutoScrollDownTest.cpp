// A panel that scrolls down by its height when its quest or task starts.
#include <gtest/gtest.h>

#include "QuestWorld.h"
#include "engine/core/SceneObject.h"
#include "engine/ui/RectTransform.h"
#include "quests/QwestAutoScrollDown.h"

namespace {

struct AutoScroll : questtest::QuestWorld {
  vg::RectTransform* rect = nullptr;
  QwestAutoScrollDown* scroll = nullptr;
  void MakePanel(const char* quest, const char* task) {
    vg::SceneObject* o = world.create("Panel");
    rect = o->addComponent<vg::RectTransform>();
    rect->sizeDelta = {300.0f, 120.0f};
    rect->anchoredPosition = {0.0f, 20.0f};
    scroll = o->addComponent<QwestAutoScrollDown>();
    scroll->QwestName = quest;
    scroll->TaskName = task;
    world.frames(1);
  }
};

TEST_F(AutoScroll, ItsQuestStartingScrollsToTheHeightInHalfASecondOfRealTime) {
  Qwest& a = AddQwest("A");
  StartHub();
  MakePanel("A", "");
  EXPECT_FALSE(scroll->ActivateFunction);
  world.frames(30);
  EXPECT_FLOAT_EQ(rect->anchoredPosition.y, 20.0f);

  ASSERT_TRUE(hub->StartQwest(a));
  EXPECT_TRUE(scroll->ActivateFunction);
  world.frames(15);  // a quarter second: halfway
  EXPECT_NEAR(rect->anchoredPosition.y, 70.0f, 3.0f);
  world.frames(30);
  EXPECT_FLOAT_EQ(rect->anchoredPosition.y, 120.0f);  // exactly the height
  EXPECT_FALSE(scroll->Scrolling());
  Task(a).GoBack();  // the quest fails: the flag drops, the panel stays
  EXPECT_FALSE(scroll->ActivateFunction);
  EXPECT_FLOAT_EQ(rect->anchoredPosition.y, 120.0f);
}

TEST_F(AutoScroll, BoundToATaskItWaitsForThatTaskOrScrollsAtOnceWhenItIsCurrent) {
  Qwest& b = AddQwest("B", 2);
  StartHub();
  ASSERT_TRUE(hub->StartQwest(b));
  MakePanel("B", "B task 1");
  EXPECT_FALSE(scroll->ActivateFunction);  // the first task is current
  hub->Event().PointReachedEvent({}, &Task(b, 0));  // on to the second
  EXPECT_TRUE(scroll->ActivateFunction);
  world.frames(40);
  EXPECT_FLOAT_EQ(rect->anchoredPosition.y, 120.0f);

  // A panel of the task made while it is current scrolls from its start.
  MakePanel("B", "B task 1");
  EXPECT_TRUE(scroll->ActivateFunction);
  EXPECT_TRUE(scroll->Scrolling());
}

TEST_F(AutoScroll, AnUnknownQuestOrTaskIsNamedAndNothingMoves) {
  AddQwest("C");
  StartHub();
  for (const char* task : {"", "no such task"}) {
    MakePanel(*task ? "C" : "Nope", task);
    EXPECT_EQ(scroll->qwest, nullptr);
    EXPECT_EQ(scroll->Task, nullptr);
    world.frames(40);
    EXPECT_FLOAT_EQ(rect->anchoredPosition.y, 20.0f);
  }
}

}  // namespace
