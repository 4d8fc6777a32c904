/*
 * Plays through collection pickups in a small test world, from placing an item to storing its
 * flag. The fixture adds the services and templates, and Build makes respawners whose items report
 * to CollectionPickUpsManager when touched. A find then shows up in the manager's count, in the
 * feed lines, in the recorded events and, once saved, in the profile array "Collections". That
 * array holds one flag per respawner in container order, so the same index names a respawner, its
 * item and its flag. Stored flags have to be in the profile before the manager is activated,
 * because it reads them at start.
 */
#include <gtest/gtest.h>

#include <cstdio>
#include <string>
#include <vector>

#include "core/BaseProfile.h"
#include "core/ObjectRespawner.h"
#include "core/PoolManager.h"
#include "economy/CollectionPickUpsManager.h"
#include "economy/CollectionPickup.h"
#include "economy/IEconomyEvents.h"
#include "economy/PickUpManager.h"
#include "economy/PlayerInfoManager.h"
#include "engine/core/Reflect.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Transform.h"
#include "tests/economy/PickUpTestKit.h"
#include "ui/UIGame.h"

namespace {

using PickUpTests::MakeTemplate;
using PickUpTests::RecordingFeed;

// Stands in for a listener of economy events. It is registered from awake to onDestroy and keeps
// just the names of completed collections, so a test can tell "not raised yet" from "raised once"
// by the list alone.
class RecordingEvents : public vg::Component, public IEconomyEvents {
  VG_TYPE(RecordingEvents)
 public:
  std::vector<std::string> collections;
  void awake() override { IEconomyEvents::Register(this); }
  void onDestroy() override { IEconomyEvents::Unregister(this); }
  void GetLevelEvent(int) override {}
  void GetShopEvent() override {}
  void BuyItemEvent(GameItem&) override {}
  // The view is turned into an owning string, so the list stays valid after the caller's text is
  // gone.
  void PickUpCollectionEvent(std::string_view name) override { collections.emplace_back(name); }
};
void RecordingEvents::describe(vg::TypeBuilder<RecordingEvents>&) {}
VG_REGISTER(RecordingEvents, "TestRecordingEconomyEvents")

// Three batteries and two badges under one container, in that order.
struct Collections : ::testing::Test {
  vg::TestWorld world;
  RecordingFeed* feed = nullptr;
  RecordingEvents* events = nullptr;
  vg::SceneObject* container = nullptr;
  std::vector<ObjectRespawner*> respawners;
  CollectionPickUpsManager* manager = nullptr;

  // The two templates are made here because Build's respawners refer to them by name, and a name
  // can be placed only once its template exists.
  void SetUp() override {
    world.add<PoolManager>("PoolManager");
    world.add<PlayerInfoManager>("Wallet");
    world.add<PickUpManager>("PickUpManager");
    feed = world.add<RecordingFeed>("Feed");
    events = world.add<RecordingEvents>("Events");
    MakeTemplate<CollectionPickup>(world, "TestBattery")->CollectionType = CollectionTypes::Battery;
    auto* badge = MakeTemplate<CollectionPickup>(world, "TestBadge");
    badge->CollectionType = CollectionTypes::Badge;
    // Only the badge gets a display name. The feed therefore says "Police badges" for it, while
    // the battery, which has none, is reported by its type name "Battery".
    badge->m_ShowedName = "Police badges";
  }

  // Makes the batteries first and the badges after them. With the default 3 and 2, indexes 0 to 2
  // are batteries and 3 to 4 are badges, which the literal indexes in the tests rely on.
  void Build(int batteries = 3, int badges = 2) {
    container = world.create("Collections");
    // The container stays inactive until the respawners have their fields and the manager is
    // running. Switched on earlier, they could start with no prefab set or place items before the
    // manager is ready.
    container->setActive(false);
    for (int i = 0; i < batteries + badges; ++i) {
      char name[32];
      std::snprintf(name, sizeof name, "Respawner%d", i);
      vg::SceneObject* o = world.create(name, container);
      o->transform().setPosition({10.0f * i, 0, 0});
      auto* r = o->addComponent<ObjectRespawner>();
      r->ObjectPrefab = vg::TemplateRef(i < batteries ? "TestBattery" : "TestBadge");
      r->ObjectType = RespawnedObjectType::Pickup;
      respawners.push_back(r);
    }
    vg::SceneObject* m = world.create("CollectionPickUpsManager");
    m->setActive(false);
    manager = m->addComponent<CollectionPickUpsManager>();
    manager->collectionsContainer = container;
    m->setActive(true);
    container->setActive(true);
    world.frames(1);
  }

  // Gives null when the respawner controls no object, which is how the tests recognise an item
  // that was already found.
  CollectionPickup* Item(int i) {
    vg::SceneObject* o = respawners[i]->GetControlledObject();
    return o ? o->getComponent<CollectionPickup>() : nullptr;
  }
};

TEST_F(Collections, EachFindIsCountedPaidAndReportedAndTheLastOfASetRaisesItsEvent) {
  Build();
  EXPECT_EQ(manager->Total(CollectionTypes::Battery), 3);
  EXPECT_EQ(manager->Total(CollectionTypes::Badge), 2);
  EXPECT_EQ(manager->Total(CollectionTypes::Energetic), 0);
  ASSERT_NE(Item(0), nullptr);
  Item(0)->Touch();
  EXPECT_EQ(manager->Count(CollectionTypes::Battery), 1);
  EXPECT_EQ(PlayerInfoManager::Money(), 2000);
  // One touch writes two lines, the count first and the money second. The assert on the size keeps
  // the indexing below from reading past the end.
  ASSERT_GE(feed->lines.size(), 2u);
  EXPECT_EQ(feed->lines[0].first, MessageType::Collect);
  EXPECT_EQ(feed->lines[0].second, "You have collected 1 / 3 of Battery");
  EXPECT_EQ(feed->lines[1].first, MessageType::Money);
  EXPECT_EQ(feed->lines[1].second, "2000");
  EXPECT_TRUE(events->collections.empty());

  Item(3)->Touch();
  EXPECT_EQ(feed->lines[2].second, "You have collected 1 / 2 of Police badges");
  Item(1)->Touch();
  EXPECT_TRUE(events->collections.empty());
  // The third battery makes 3 of 3 and raises the event. The badges stand at 1 of 2, so "Battery"
  // must be the only name recorded.
  Item(2)->Touch();
  EXPECT_EQ(events->collections, std::vector<std::string>{"Battery"});
  EXPECT_TRUE(world.log().contains("You Have Collected All Pyvork."));
}

TEST_F(Collections, AFoundItemNeverComesBackAndItsFlagIsStoredOnPause) {
  Build();
  Item(1)->Touch();
  EXPECT_EQ(respawners[1]->GetControlledObject(), nullptr);
  EXPECT_EQ(BaseProfile::ResolveArray<bool>("Collections"),
            (std::vector<bool>{false, false, false, false, false}))
      << "stored only when the game saves";
  // The take changed only the manager's own flags; the pause notice is what writes them to the
  // profile, where index 1 turns true.
  world.engine().sendApplicationPause(true);
  EXPECT_EQ(BaseProfile::ResolveArray<bool>("Collections"),
            (std::vector<bool>{false, true, false, false, false}));
  // Enabled again after the take's respawn time, the respawner places nothing.
  respawners[1]->object().setActive(false);
  world.seconds(1.0f);
  respawners[1]->object().setActive(true);
  EXPECT_EQ(respawners[1]->GetControlledObject(), nullptr);
}

TEST_F(Collections, ThePausePanelSavesTheProgress) {
  auto* ui = world.add<UIGame>("UIGame");
  Build();
  // Item 4 is the last badge, so only the last flag may change. Here the game's own pause panel
  // does the saving, with no application pause sent.
  Item(4)->Touch();
  ui->Pause();
  EXPECT_EQ(BaseProfile::ResolveArray<bool>("Collections"),
            (std::vector<bool>{false, false, false, false, true}));
  ui->Resume();
}

TEST_F(Collections, StoredFindsAreRestoredAtStart) {
  // Flags 0 and 4 stand for one battery and one badge, so both counts start at 1 and those two
  // respawners stay empty. The next battery is then announced as 2 / 3, not 1 / 3.
  BaseProfile::StoreArray(std::vector<bool>{true, false, false, false, true}, "Collections");
  Build();
  EXPECT_EQ(manager->Count(CollectionTypes::Battery), 1);
  EXPECT_EQ(manager->Count(CollectionTypes::Badge), 1);
  EXPECT_EQ(Item(0), nullptr);
  EXPECT_EQ(Item(4), nullptr);
  ASSERT_NE(Item(1), nullptr);
  Item(1)->Touch();
  EXPECT_EQ(feed->lines[0].second, "You have collected 2 / 3 of Battery");
}

// The parameter is the number of flags found in the profile, as if the scene had held another
// number of collectables when it was saved.
struct CollectionsOfAnotherLength : Collections, ::testing::WithParamInterface<int> {};

TEST_P(CollectionsOfAnotherLength, AreResetToAllFalse) {
  // All flags are true, so any that survived the reset would show up as a count above 0 or as a
  // missing item.
  BaseProfile::StoreArray(std::vector<bool>(GetParam(), true), "Collections");
  Build();
  EXPECT_EQ(BaseProfile::ResolveArray<bool>("Collections"), std::vector<bool>(5, false));
  EXPECT_EQ(manager->Count(CollectionTypes::Battery), 0);
  EXPECT_NE(Item(0), nullptr);
  EXPECT_TRUE(world.log().containsAt(vg::LogLevel::Warning, "progress reset"));
}
// One length below and one above the five respawners that Build makes.
INSTANTIATE_TEST_SUITE_P(StoredFlags, CollectionsOfAnotherLength, ::testing::Values(2, 6));

TEST_F(Collections, AnObjectNoCollectionRespawnerPlacedCountsNothing) {
  Build();
  // The stranger carries the right component but belongs to no respawner in the container, so it
  // has no flag index. The manager must leave counts, feed and flags alone.
  vg::SceneObject* stranger = world.create("Stranger");
  stranger->addComponent<CollectionPickup>();
  manager->ElementWasTaken(*stranger);
  EXPECT_EQ(manager->Count(CollectionTypes::Battery), 0);
  EXPECT_TRUE(feed->lines.empty());
  EXPECT_EQ(manager->Flags(), std::vector<bool>(5, false));
}

// Build is not used because restart has to be set before the manager is activated. The three
// stored finds would otherwise give a count of 3; with restart the count is 0 while the total
// still covers all five.
TEST_F(Collections, RestartForgetsTheStoredProgress) {
  BaseProfile::StoreArray(std::vector<bool>{true, true, true, false, false}, "Collections");
  container = world.create("Collections");
  vg::SceneObject* m = world.create("CollectionPickUpsManager");
  m->setActive(false);
  manager = m->addComponent<CollectionPickUpsManager>();
  manager->restart = true;
  manager->collectionsContainer = container;
  for (int i = 0; i < 5; ++i) {
    char name[32];
    std::snprintf(name, sizeof name, "R%d", i);
    vg::SceneObject* o = world.create(name, container);
    auto* r = o->addComponent<ObjectRespawner>();
    r->ObjectPrefab = vg::TemplateRef("TestBattery");
  }
  m->setActive(true);
  EXPECT_EQ(manager->Count(CollectionTypes::Battery), 0);
  EXPECT_EQ(manager->Total(CollectionTypes::Battery), 5);
}

}  // namespace
