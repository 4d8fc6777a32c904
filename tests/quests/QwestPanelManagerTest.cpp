// The quest list of the pause panel.
#include <gtest/gtest.h>

#include "QuestWorld.h"
#include "engine/core/SceneObject.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiImage.h"
#include "quests/QwestPanelManager.h"
#include "quests/QwestUIRecord.h"

namespace {

// The base world supplies the hub and the quests, and this fixture adds a quest list whose row i
// is records[i]. Row 0 is the empty line shown while no quest runs, so n records have room for n -
// 1 quests.
struct QuestList : questtest::QuestWorld {
  QwestPanelManager* list = nullptr;
  std::vector<QwestUIRecord*> records;
  vg::SceneObject* listObject = nullptr;
  // The list object stays inactive until the test activates it, so the component first becomes
  // active with its Records filled and with each record's Label and Background set.
  void MakeList(int count) {
    listObject = world.create("QuestList");
    listObject->setActive(false);
    list = listObject->addComponent<QwestPanelManager>();
    for (int i = 0; i < count; ++i) {
      vg::SceneObject* o = world.create("Record" + std::to_string(i), listObject);
      auto* r = o->addComponent<QwestUIRecord>();
      r->Label = o->addComponent<vg::Text>();
      r->Background = o->addComponent<vg::UiImage>();
      records.push_back(r);
      list->Records.emplace_back(r);
    }
  }
};

TEST_F(QuestList, ShowsEachActiveQuestWithItsTaskAndMarksTheMarkedOne) {
  Qwest& a = AddQwest("A");
  Qwest& b = AddQwest("B");
  AddQwest("C");
  StartHub();
  MakeList(3);  // room for two quests after the empty line
  listObject->setActive(true);
  EXPECT_TRUE(records[0]->object().activeSelf());
  EXPECT_FALSE(records[1]->object().activeSelf());

  hub->StartQwest(a);
  hub->StartQwest(b);
  // Starting A and B takes them out of availableQwests, which leaves C at the front. C has no row
  // of its own, yet as the quest started last it holds the mark, so both visible rows keep the
  // default colour.
  hub->StartQwest(*hub->availableQwests.front());
  list->ReloadRecords();
  EXPECT_FALSE(records[0]->object().activeSelf());
  EXPECT_EQ(records[1]->Label->text, "A: A task 0");
  EXPECT_EQ(records[2]->Label->text, "B: B task 0");
  EXPECT_EQ(hub->MarkedQwest->Name, "C");
  EXPECT_EQ(records[1]->Background->color, list->defaultColor);

  // A click moves the mark to the row's quest and recolours the rows itself, with no ReloadRecords
  // in between.
  records[1]->RecordClick();
  EXPECT_EQ(hub->MarkedQwest, &a);
  EXPECT_EQ(records[1]->Background->color, list->markColor);
  EXPECT_EQ(records[2]->Background->color, list->defaultColor);
}

TEST_F(QuestList, CancellingARecordFailsItsQuest) {
  Qwest& a = AddQwest("A");
  StartHub();
  MakeList(2);
  listObject->setActive(true);
  hub->StartQwest(a);
  list->ReloadRecords();
  // Record 1 holds A because record 0 is the empty line. Cancelling also redraws the list: the
  // empty line returns without a reload.
  records[1]->CancelQwest();
  EXPECT_FALSE(Active(a));
  EXPECT_TRUE(Available(a));
  EXPECT_TRUE(records[0]->object().activeSelf());
  EXPECT_FALSE(records[1]->object().activeSelf());
  // An unbound record does nothing.
  records[1]->CancelQwest();
  records[1]->RecordClick();
}

}  // namespace
