#include <gtest/gtest.h>

#include <set>

#include "core/CityObject.h"
#include "core/PseudoDynamicObject.h"
#include "core/SectorManager.h"
#include "core/StashManager.h"
#include "engine/core/Engine.h"
#include "engine/core/Layers.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Templates.h"
#include "engine/physics/BoxCollider.h"
#include "engine/testing/TestWorld.h"

namespace {

// The demo city with a camera standing at the south-west corner.
struct CityWorld {
  CityWorld() : world(vg::TestWorld::shippedConfig(VIGIL_RESOURCE_DIR)) {
    vg::log::setLevel(vg::LogLevel::Warning);
    camera = world.create("Main Camera");
    camera->setTag("MainCamera");
    camera->transform().setPosition({-250, 2, -250});
    vg::SceneObject* prototype = world.engine().templates().get("City");
    EXPECT_NE(prototype, nullptr);
    if (prototype) city = world.engine().instantiate(*prototype);
    world.frames(2);
  }
  ~CityWorld() { vg::log::setLevel(vg::LogLevel::Info); }

  vg::TestWorld world;
  vg::SceneObject* camera = nullptr;
  vg::SceneObject* city = nullptr;
};

// The checks that only read the city share one load of it.
class CityTest : public ::testing::Test {
 protected:
  static void SetUpTestSuite() { shared = new CityWorld(); }
  static void TearDownTestSuite() {
    delete shared;
    shared = nullptr;
  }
  CityTest() : world(shared->world), camera(shared->camera), city(shared->city) {}
  static CityWorld* shared;
  vg::TestWorld& world;
  vg::SceneObject* camera;
  vg::SceneObject* city;
};
CityWorld* CityTest::shared = nullptr;

class CityStreamingTest : public ::testing::Test, protected CityWorld {};

TEST_F(CityTest, HasBlocksBuildingsOnStaticLayersAndSomeThatCannotBeClimbed) {
  ASSERT_NE(city, nullptr);
  vg::SceneObject* blocks = world.engine().find("City(Clone)/Blocks");
  ASSERT_NE(blocks, nullptr);
  EXPECT_GE(blocks->transform().childCount(), 36);
  int buildings = 0, noClimb = 0;
  std::set<float> heights;
  const int simple = vg::layers::nameToLayer("SimpleStaticObject");
  const int complex = vg::layers::nameToLayer("ComplexStaticObject");
  for (vg::BoxCollider* c : blocks->getComponentsInChildren<vg::BoxCollider>(true)) {
    vg::SceneObject& o = c->object();
    if (o.name().rfind("Building_", 0) != 0) continue;
    ++buildings;
    EXPECT_TRUE(o.layer() == simple || o.layer() == complex) << o.name();
    EXPECT_EQ(c->attachedRigidbody(), nullptr);
    noClimb += o.tag() == "NoClimb";
    heights.insert(o.transform().localScale().y);
  }
  EXPECT_GE(buildings, 150);
  EXPECT_GT(noClimb, 5);
  EXPECT_LT(noClimb, buildings / 2);
  EXPECT_GT(heights.size(), 50u);
  EXPECT_GT(*heights.rbegin(), 50.0f);
}

TEST_F(CityTest, TheHarbourIsAWaterTriggerWhoseTopIsTheSurface) {
  vg::SceneObject* water = world.engine().find("City(Clone)/Harbour");
  ASSERT_NE(water, nullptr);
  EXPECT_EQ(water->layer(), vg::layers::nameToLayer("Water"));
  auto* box = water->getComponent<vg::BoxCollider>();
  ASSERT_NE(box, nullptr);
  EXPECT_TRUE(box->isTrigger);
  EXPECT_NEAR(box->bounds().max().y, -0.8f, 1e-3f);
}

TEST_F(CityTest, NamedPointsForTheLaterSystemsExist) {
  for (const char* name : {"Hospital", "PoliceStation", "Port", "Garage", "MetroStation1", "MetroStation4",
                           "QuestStart1", "QuestStart6"})
    EXPECT_NE(world.engine().find(std::string("City(Clone)/Points/") + name), nullptr) << name;
}

TEST_F(CityTest, EveryStashedObjectLiesInsideTheSectorGrid) {
  EXPECT_FALSE(world.log().contains("Out of sector net"));
  EXPECT_FALSE(world.log().contains("outside the sector grid"));
  auto props = world.engine().findObjectsOfType<PseudoDynamicObject>(true);
  EXPECT_GT(props.size(), 300u);
  for (auto* p : props) ASSERT_TRUE(p->m_Config) << p->object().path();
}

TEST_F(CityStreamingTest, AFlyThroughAt30MetresASecondStreamsTheSectorsAroundTheCamera) {
  auto nearProp = [&](vg::Vec3 at) {
    PseudoDynamicObject* best = nullptr;
    float bestDistance = 1e9f;
    for (auto* p : world.engine().findObjectsOfType<PseudoDynamicObject>(true)) {
      const float d = vg::distance(p->InitialPosition(), at);
      if (d < bestDistance) best = p, bestDistance = d;
    }
    return best;
  };
  PseudoDynamicObject* south = nearProp({-250, 0, -250});
  PseudoDynamicObject* north = nearProp({-250, 0, 250});
  ASSERT_TRUE(south && north);
  EXPECT_TRUE(south->object().activeSelf());
  EXPECT_FALSE(north->object().activeSelf());
  // 500 m north at 30 m/s.
  for (int frame = 0; frame < 1000; ++frame) {
    camera->transform().setPosition({-250, 2, -250 + 0.5f * frame});
    world.frames(1);
  }
  world.seconds(2.0f);
  EXPECT_FALSE(south->object().activeSelf());
  EXPECT_TRUE(north->object().activeSelf());
}

}  // namespace
