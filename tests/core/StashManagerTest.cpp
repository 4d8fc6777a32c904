#include <gtest/gtest.h>

#include "core/CityObject.h"
#include "core/IStashable.h"
#include "core/ObjectRespawner.h"
#include "core/SectorManager.h"
#include "core/StashManager.h"
#include "engine/core/Reflect.h"
#include "engine/testing/TestWorld.h"

namespace {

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
  EXPECT_TRUE(world.log().contains("Added 5/1 Managing objects found. \nManaging objects: 5"));
  EXPECT_TRUE(near->activeSelf());
  EXPECT_TRUE(light->activeSelf());
  EXPECT_FALSE(far->activeSelf());
  EXPECT_FALSE(prop->activeSelf());
  EXPECT_FALSE(spot->activeSelf());
  EXPECT_TRUE(loose->activeSelf());
  EXPECT_TRUE(stash->ObjectsToManage.empty());
  EXPECT_EQ(stash->ManagedCount(0), 3u);
  EXPECT_EQ(StashManager::Instance(), stash);
}

TEST_F(StashTest, ObjectsFollowTheirSectorsAsTheViewerMoves) {
  stashObject->setActive(true);
  world.frames(1);
  camera->transform().setPosition({-450, 0, -450});
  world.seconds(2.5f);
  EXPECT_TRUE(far->activeSelf());
  EXPECT_TRUE(prop->activeSelf());
  EXPECT_TRUE(spot->activeSelf());
  EXPECT_FALSE(near->activeSelf());
  EXPECT_FALSE(light->activeSelf());
}

TEST_F(StashTest, ListedObjectsAreKeptAndNotCountedTwice) {
  stash->ObjectsToManage = {vg::Ref<vg::SceneObject>(loose), vg::Ref<vg::SceneObject>(near), {}};
  stashObject->setActive(true);
  world.frames(1);
  EXPECT_TRUE(world.log().contains("Added 4/1 Managing objects found. \nManaging objects: 6"));
  EXPECT_FALSE(loose->activeSelf());
}

}  // namespace
