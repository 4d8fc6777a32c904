/*
 * Checks that the StashManager keeps objects switched on in the sectors around the viewer and off
 * elsewhere. At start it gathers city objects, street props and respawners, files them by the
 * SectorManager's cell and hides those in inactive sectors. After that, sector changes reach it as
 * lists of cells to show or hide, which it queues and works off within a number of toggles per
 * frame. The fixture leaves the stash inactive, so each test can set its fields first and then
 * activate it to start the gathering.
 */
#include <gtest/gtest.h>

#include "core/CityObject.h"
#include "core/IStashable.h"
#include "core/ObjectRespawner.h"
#include "core/SectorManager.h"
#include "core/StashManager.h"
#include "engine/core/Reflect.h"
#include "engine/testing/TestWorld.h"

namespace {

// A minimal stashable whose answer to IsStreetProp can be changed, which lets one class play both
// the bench and the traffic light.
class StashTestProp : public vg::Component, public IStashable {
  VG_TYPE(StashTestProp)
 public:
  bool streetProp = true;
  bool IsStreetProp() const override { return streetProp; }
};
void StashTestProp::describe(vg::TypeBuilder<StashTestProp>&) {}
VG_REGISTER(StashTestProp, "TestStashProp")

// Default grid around the origin; the viewer starts in cell 55 (x, z in 0..100).
class StashTest : public ::testing::Test {
 protected:
  StashTest() {
    camera = world.create("Camera");
    camera->setTag("MainCamera");
    camera->transform().setPosition({50, 0, 50});
    world.add<SectorManager>("Sectors");
    city = world.create("City");
    near = place<CityObject>("NearHouse", {60, 0, 40}, city);     // cell 55
    far = place<CityObject>("FarHouse", {-450, 0, -450}, city);   // cell 0
    prop = place<StashTestProp>("Bench", {-460, 0, -440}, city);  // cell 0, street prop
    // Cells are 100 wide and start at -500, with x giving the ones and z the tens: x 150 is column
    // 6 and z 50 is row 5, hence 56.
    light = place<StashTestProp>("TrafficLight", {150, 0, 50});   // cell 56, anywhere in the scene
    light->getComponent<StashTestProp>()->streetProp = false;
    spot = place<ObjectRespawner>("Spot", {-440, 0, -420});      // cell 0
    loose = place<CityObject>("NotInTheCity", {-450, 0, -450});  // outside RootCity: not managed
    stashObject = world.create("Stash");
    stashObject->setActive(false);
    stash = stashObject->addComponent<StashManager>();
    stash->RootCity = city;
  }

  template <class T>
  vg::SceneObject* place(const char* name, vg::Vec3 at, vg::SceneObject* parent = nullptr) {
    vg::SceneObject* o = world.create(name, parent);
    o->transform().setPosition(at);
    o->addComponent<T>();
    return o;
  }

  vg::TestWorld world;
  vg::SceneObject* camera = nullptr;
  vg::SceneObject* city = nullptr;
  vg::SceneObject *near = nullptr, *far = nullptr, *prop = nullptr, *light = nullptr,
                  *spot = nullptr, *loose = nullptr;
  vg::SceneObject* stashObject = nullptr;
  StashManager* stash = nullptr;
};

TEST_F(StashTest, AtStartOnlyObjectsOfActiveSectorsStayOn) {
  stashObject->setActive(true);
  world.frames(1);
  // The five are near, far, prop, light and spot; loose is a CityObject outside the city root and
  // is passed over.
  EXPECT_TRUE(world.log().contains("Added 5/1 Managing objects found. \nManaging objects: 5"));
  EXPECT_TRUE(near->activeSelf());
  EXPECT_TRUE(light->activeSelf());
  EXPECT_FALSE(far->activeSelf());
  EXPECT_FALSE(prop->activeSelf());
  EXPECT_FALSE(spot->activeSelf());
  EXPECT_TRUE(loose->activeSelf());
  // The list is emptied once its objects have been filed under their sectors.
  EXPECT_TRUE(stash->ObjectsToManage.empty());
  EXPECT_EQ(stash->ManagedCount(0), 3u);
  EXPECT_EQ(StashManager::Instance(), stash);
}

TEST_F(StashTest, ObjectsFollowTheirSectorsAsTheViewerMoves) {
  stashObject->setActive(true);
  world.frames(1);
  camera->transform().setPosition({-450, 0, -450});
  // The viewer's sector need not change in the very next frame, so the test allows time for the
  // move to be noticed and the queue to be worked off.
  world.seconds(2.5f);
  EXPECT_TRUE(far->activeSelf());
  EXPECT_TRUE(prop->activeSelf());
  EXPECT_TRUE(spot->activeSelf());
  EXPECT_FALSE(near->activeSelf());
  EXPECT_FALSE(light->activeSelf());
}

TEST_F(StashTest, ListedObjectsAreKeptAndNotCountedTwice) {
  // The list overrides the city root rule for loose. The near house would be found by the search
  // too, and the empty reference is skipped: 2 listed and 4 found make 6.
  stash->ObjectsToManage = {vg::Ref<vg::SceneObject>(loose), vg::Ref<vg::SceneObject>(near), {}};
  stashObject->setActive(true);
  world.frames(1);
  EXPECT_TRUE(world.log().contains("Added 4/1 Managing objects found. \nManaging objects: 6"));
  EXPECT_FALSE(loose->activeSelf());
}

// Cell 0 holds far, prop and spot; five more houses make it eight.
class StashBudgetTest : public StashTest {
 protected:
  StashBudgetTest() {
    // The x values run from -480 to -440, all inside cell 0.
    for (int i = 0; i < 5; ++i) place<CityObject>("House", {-480.0f + 10.0f * i, 0, -430}, city);
  }
  // Sets the budget before the stash wakes. All eight objects are hidden after a single frame
  // whatever the budget, so the first hiding is not limited by it.
  void startStash(int togglesPerFrame) {
    stash->TogglesPerFrame = togglesPerFrame;
    stashObject->setActive(true);
    world.frames(1);
    ASSERT_EQ(stash->ManagedCount(0), 8u);
    ASSERT_EQ(shownInCell0(), 0);
  }
  // Counts by position among the city's direct children, so a house added to cell 0 later is
  // included without a list to maintain.
  int shownInCell0() {
    int shown = 0;
    for (vg::Transform* t : city->transform().children())
      if (SectorManager::Instance().GetSector(t->position()) == 0 && t->object().activeSelf())
        ++shown;
    if (spot->activeSelf()) ++shown;  // a respawner, outside the city root
    return shown;
  }
};

TEST_F(StashBudgetTest, TheListenersSwitchAtMostTogglesPerFrameEachFrame) {
  startStash(3);
  stash->SectorsToUnstash({0});
  EXPECT_EQ(shownInCell0(), 0);  // queued until the frame's update
  EXPECT_EQ(stash->QueuedSectors(), 1u);
  world.frames(1);
  // Eight objects at three per frame take three frames: 3, then 6, then 8.
  EXPECT_EQ(shownInCell0(), 3);
  world.frames(1);
  EXPECT_EQ(shownInCell0(), 6);
  world.frames(1);
  EXPECT_EQ(shownInCell0(), 8);
  EXPECT_EQ(stash->QueuedSectors(), 0u);
  EXPECT_TRUE(near->activeSelf());  // other sectors are left alone
}

TEST_F(StashBudgetTest, ASectorThatFlipsBackBeforeItsTurnEndsInItsLatestState) {
  startStash(3);
  stash->SectorsToUnstash({0});
  // The later request replaces the queued one for the same cell, so nothing is shown even for a
  // moment that the test can see.
  stash->SectorsToStash({0});
  world.frames(4);
  EXPECT_EQ(shownInCell0(), 0);

  stash->SectorsToUnstash({0});
  world.frames(1);
  EXPECT_EQ(shownInCell0(), 3);
  stash->SectorsToStash({0});  // half way: the three shown go again
  world.frames(1);
  // The three shown objects use up the budget of three, yet the queue is empty after one frame:
  // objects already in the wanted state do not count against it.
  EXPECT_EQ(shownInCell0(), 0);
  EXPECT_EQ(stash->QueuedSectors(), 0u);
  stash->SectorsToUnstash({0});
  world.frames(3);
  EXPECT_EQ(shownInCell0(), 8);
}

TEST_F(StashBudgetTest, ToggleSectorsObjectsSwitchesAtOnceAndDropsWhatWasQueued) {
  startStash(3);
  stash->SectorsToUnstash({0});
  // Everything is hidden already, so what matters here is that the queued request to show the cell
  // is dropped.
  stash->ToggleSectorsObjects({0}, false);
  EXPECT_EQ(stash->QueuedSectors(), 0u);
  // Gives a leftover request the frames it would need to show all eight.
  world.frames(3);
  EXPECT_EQ(shownInCell0(), 0);
  stash->ToggleSectorsObjects({0}, true);
  EXPECT_EQ(shownInCell0(), 8);
}

TEST_F(StashBudgetTest, WithoutABudgetTheListenersSwitchAtOnce) {
  // A budget of 0 means no limit, so the requests take effect within the call and nothing is
  // queued.
  startStash(0);
  stash->SectorsToUnstash({0});
  EXPECT_EQ(shownInCell0(), 8);
  EXPECT_EQ(stash->QueuedSectors(), 0u);
  stash->SectorsToStash({0});
  EXPECT_EQ(shownInCell0(), 0);
}

TEST_F(StashBudgetTest, AtACellChangeTheNewSectorsAreShownBeforeTheOldOnesAreHidden) {
  startStash(1);
  SectorManager& sectors = SectorManager::Instance();
  camera->transform().setPosition({-450, 0, -450});
  // The cap ends the loop if the sector never changes, and the assertion after it then reports
  // that.
  int frames = 0;
  while (sectors.ViewerSector() != 0 && frames++ < 600) world.frames(1);
  ASSERT_EQ(sectors.ViewerSector(), 0);
  EXPECT_EQ(shownInCell0(), 1);  // the frame of the change switched one object: a new one
  EXPECT_TRUE(near->activeSelf());
  EXPECT_TRUE(light->activeSelf());
  // One object was shown in the frame of the change, so seven more frames at one each complete the
  // eight while the old sectors wait.
  world.frames(7);
  EXPECT_EQ(shownInCell0(), 8);
  EXPECT_TRUE(near->activeSelf());
  // One frame each for the near house and the traffic light, which are hidden last.
  world.frames(2);
  EXPECT_FALSE(near->activeSelf());
  EXPECT_FALSE(light->activeSelf());
}

}  // namespace
