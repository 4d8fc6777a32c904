/*
 * Checks that a player caught inside a building is put outside it, at three depths: by calling the
 * exit search directly, by calling the trigger callback by hand, and by letting physics raise the
 * trigger by itself. The worlds are plain boxes whose layers set their part: ground on Terrain,
 * walls on ComplexStaticObject, the trigger volume on Ignore Raycast. Since the exit search is run
 * under several random seeds, the checks bound the result by the walls and the ground height and
 * do not expect one exact point.
 */
#include <gtest/gtest.h>

#include "core/DontGoTrowBuilding.h"
#include "engine/core/Layers.h"
#include "engine/core/SceneObject.h"
#include "engine/math/Random.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/CapsuleCollider.h"
#include "engine/physics/Rigidbody.h"
#include "engine/physics/SphereCollider.h"
#include "engine/testing/TestWorld.h"

namespace {

// The position is the middle of the box, so a ground 1 high at y -0.5 has its top at y 0, and a
// house 8 high at y 4 stands on it.
vg::SceneObject* box(vg::TestWorld& world, const char* name, vg::Vec3 at, vg::Vec3 size,
                     const char* layer) {
  vg::SceneObject* o = world.create(name);
  o->transform().setPosition(at);
  o->setLayer(vg::layers::nameToLayer(layer));
  o->addComponent<vg::BoxCollider>()->setSize(size);
  return o;
}

TEST(DontGoTrowBuilding, AStuckHeroIsPutOneMetreAboveTheGroundOutsideTheBuilding) {
  vg::TestWorld world;
  box(world, "Ground", {0, -0.5f, 0}, {400, 1, 400}, "Terrain");
  box(world, "House", {0, 4, 0}, {16, 8, 16},
      "ComplexStaticObject");  // the rays start above its roof
  world.frames(1);
  // Several seeds, so that a pass does not hang on one lucky draw.
  for (uint32_t seed : {1u, 2u, 3u, 4u}) {
    vg::Random::seed(seed);
    const vg::Vec3 exit = DontGoTrowBuilding::FindExit({0, 1, 0});
    EXPECT_NEAR(exit.y, 1.0f, 0.01f) << "seed " << seed;
    // The house is 16 wide around the origin, so its walls are at 8 on both axes. Being past the
    // wall on one axis is enough to be outside.
    EXPECT_TRUE(std::abs(exit.x) > 8.0f || std::abs(exit.z) > 8.0f) << "seed " << seed;
  }
}

TEST(DontGoTrowBuilding, WhenNoRayHitsAnythingTheHeroStaysWhereHeIs) {
  vg::TestWorld world;
  world.frames(1);
  const vg::Vec3 start{3, 50, -2};
  // Exact comparison on purpose: with no collider in the world the search must hand back its
  // input, not a computed point near it.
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
  // The callback is called by hand, so no frame has to run. The Npc shares the hero's layer and
  // size and lacks only the Player tag, which makes the tag the thing under test.
  trigger->onTriggerEnter(*npc->getComponent<vg::BoxCollider>());
  EXPECT_EQ(npc->transform().position().x, 0.0f);
  trigger->onTriggerEnter(*hero->getComponent<vg::BoxCollider>());
  EXPECT_NE(hero->transform().position().x, 1.0f);
}

// The hero on a roof: his wide sensor sphere reaches down into the building's
// inside trigger, his body does not. Only the body counts.
TEST(DontGoTrowBuilding, AHeroOnTheRoofStaysThereWhileHisSensorReachesInside) {
  vg::TestWorld world;
  box(world, "Ground", {0, -0.5f, 0}, {400, 1, 400}, "Terrain");
  vg::SceneObject* house = box(world, "House", {0, 5, 0}, {20, 10, 20}, "ComplexStaticObject");
  vg::SceneObject* inside = world.create("Inside", house);
  inside->setLayer(vg::layers::nameToLayer("Ignore Raycast"));
  auto* insideBox = inside->addComponent<vg::BoxCollider>();
  // Centred on the house at y 5, the trigger spans y 0.5 to 9.5 and ends half a metre below the
  // roof at 10. The sensor's centre is at 10.92 and its radius 2.5, so it reaches down to about
  // 8.4, while the capsule's lowest point stays at 10.02.
  insideBox->setSize({18, 9, 18});
  insideBox->setTrigger(true);
  inside->addComponent<DontGoTrowBuilding>();

  vg::SceneObject* hero = world.create("Hero");
  hero->setTag("Player");
  hero->setLayer(vg::layers::nameToLayer("Character"));
  hero->transform().setPosition({2, 10.02f, 1});
  auto* capsule = hero->addComponent<vg::CapsuleCollider>();
  capsule->setRadius(0.3f);
  capsule->setHeight(1.8f);
  capsule->setCenter({0, 0.9f, 0});
  auto* body = hero->addComponent<vg::Rigidbody>();
  body->setMass(70);
  body->setFreezeRotation(true);
  vg::SceneObject* sensor = world.create("CharacterSensor", hero);
  sensor->setLayer(vg::layers::nameToLayer("Ignore Raycast"));
  sensor->transform().setLocalPosition({0, 0.9f, 0});
  auto* sphere = sensor->addComponent<vg::SphereCollider>();
  sphere->setRadius(2.5f);
  sphere->setTrigger(true);

  world.seconds(1.0f);
  const vg::Vec3 p = hero->transform().position();
  EXPECT_NEAR(p.y, 10.0f, 0.2f) << "thrown off the roof to " << p.x << " " << p.y << " " << p.z;
  EXPECT_NEAR(p.x, 2.0f, 0.2f);
  EXPECT_NEAR(p.z, 1.0f, 0.2f);

  // The body itself inside the walls is still put out on the street.
  body->setPosition({2, 3, 1});
  // Both the body and the transform get the new pose, so that they agree when physics next steps.
  // At y 3 the capsule is well within the trigger.
  hero->transform().setPosition({2, 3, 1});
  world.seconds(0.5f);
  const vg::Vec3 out = hero->transform().position();
  EXPECT_TRUE(std::abs(out.x) > 10.0f || std::abs(out.z) > 10.0f)
      << "still inside at " << out.x << " " << out.z;
}

}  // namespace
