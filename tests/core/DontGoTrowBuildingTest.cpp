#include <gtest/gtest.h>

#include "core/DontGoTrowBuilding.h"
#include "engine/core/Layers.h"
#include "engine/core/SceneObject.h"
#include "engine/math/Random.h"
#include "engine/physics/BoxCollider.h"
#include "engine/testing/TestWorld.h"

namespace {

vg::SceneObject* box(vg::TestWorld& world, const char* name, vg::Vec3 at, vg::Vec3 size, const char* layer) {
  vg::SceneObject* o = world.create(name);
  o->transform().setPosition(at);
  o->setLayer(vg::layers::nameToLayer(layer));
  o->addComponent<vg::BoxCollider>()->setSize(size);
  return o;
}

TEST(DontGoTrowBuilding, AStuckHeroIsPutOneMetreAboveTheGroundOutsideTheBuilding) {
  vg::TestWorld world;
  box(world, "Ground", {0, -0.5f, 0}, {400, 1, 400}, "Terrain");
  box(world, "House", {0, 4, 0}, {16, 8, 16}, "ComplexStaticObject");  // the rays start above its roof
  world.frames(1);
  for (uint32_t seed : {1u, 2u, 3u, 4u}) {
    vg::Random::seed(seed);
    const vg::Vec3 exit = DontGoTrowBuilding::FindExit({0, 1, 0});
    EXPECT_NEAR(exit.y, 1.0f, 0.01f) << "seed " << seed;
    EXPECT_TRUE(std::abs(exit.x) > 8.0f || std::abs(exit.z) > 8.0f) << "seed " << seed;
  }
}

TEST(DontGoTrowBuilding, WhenNoRayHitsAnythingTheHeroStaysWhereHeIs) {
  vg::TestWorld world;
  world.frames(1);
  const vg::Vec3 start{3, 50, -2};
  EXPECT_EQ(DontGoTrowBuilding::FindExit(start).y, start.y);
  EXPECT_EQ(DontGoTrowBuilding::FindExit(start).x, start.x);
}

TEST(DontGoTrowBuilding, OnlyThePlayerIsMovedByTheTrigger) {
  vg::TestWorld world;
  box(world, "Ground", {0, -0.5f, 0}, {400, 1, 400}, "Terrain");
  auto* inside = box(world, "Inside", {0, 5, 0}, {10, 10, 10}, "Ignore Raycast");
  inside->getComponent<vg::BoxCollider>()->setTrigger(true);
  auto* trigger = inside->addComponent<DontGoTrowBuilding>();
  auto* npc = box(world, "Npc", {0, 1, 0}, {1, 2, 1}, "Character");
  auto* hero = box(world, "Hero", {1, 1, 0}, {1, 2, 1}, "Character");
  hero->setTag("Player");
  trigger->onTriggerEnter(*npc->getComponent<vg::BoxCollider>());
  EXPECT_EQ(npc->transform().position().x, 0.0f);
  trigger->onTriggerEnter(*hero->getComponent<vg::BoxCollider>());
  EXPECT_NE(hero->transform().position().x, 1.0f);
}

}  // namespace
