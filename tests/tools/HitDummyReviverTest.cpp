/*
 * Checks the shooting range: targets that can be hit, the dummy that gets up again after dying,
 * and the place of the range in the city. Most tests load the packaged templates and instantiate
 * one through Make, so they depend on the shipped data as well as on the code. A dummy's life runs
 * from hits on its HitEntity through death and lying down to the HitDummyReviver restoring health
 * and stance, which needs world time to pass. The case of a reviver without an entity uses a bare
 * world and looks at the log instead.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "engine/core/Engine.h"
#include "engine/core/Layers.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Templates.h"
#include "engine/core/Transform.h"
#include "engine/physics/CapsuleCollider.h"
#include "engine/testing/TestWorld.h"
#include "player/HitEntity.h"
#include "tools/HitDummyReviver.h"

using Game::Factions::Faction;

namespace {

// Returns null when the loaded templates have no such name, so callers assert on the result before
// using it.
vg::SceneObject* Make(vg::TestWorld& world, const char* name) {
  vg::SceneObject* prototype = world.engine().templates().get(name);
  return prototype ? world.engine().instantiate(*prototype) : nullptr;
}

TEST(HitDummyReviver, ADeadDummyLiesDownAndStandsUpAliveFiveSecondsLater) {
  vg::TestWorld world(vg::TestWorld::shippedConfig(VIGIL_RESOURCE_DIR));
  vg::SceneObject* dummy = Make(world, "HitDummy");
  ASSERT_NE(dummy, nullptr);
  world.frames(1);
  auto* body = dummy->getComponent<HitEntity>();
  auto* reviver = dummy->getComponent<HitDummyReviver>();
  ASSERT_TRUE(body && reviver);
  EXPECT_FLOAT_EQ(body->Health.Current, 100.0f);

  // The second round shows that a revival restores everything the next death needs, and that
  // Revivals counts one per death.
  for (int life = 1; life <= 2; ++life) {
    SCOPED_TRACE(life);
    // Two hits of 60 against 100 health: the first leaves 40 and the dummy lives, the second
    // exceeds what is left.
    body->OnHit(DamageType::Bullet, nullptr, 60.0f, vg::Vec3::zero(), vg::Vec3::zero(), 0.0f);
    EXPECT_FALSE(body->Dead);
    body->OnHit(DamageType::Bullet, nullptr, 60.0f, vg::Vec3::zero(), vg::Vec3::zero(), 0.0f);
    EXPECT_TRUE(body->Dead);
    // The up vector of a standing body has y near 1. Close to 0 it is horizontal, whichever way
    // the dummy fell.
    EXPECT_LT(std::fabs(dummy->transform().up().y), 0.01f);  // lying down
    // The two waits bracket the five seconds: still dead after 4.8 s, alive after 5.1 s.
    world.seconds(4.8f);
    EXPECT_TRUE(body->Dead);
    world.seconds(0.3f);
    EXPECT_FALSE(body->Dead);
    EXPECT_FLOAT_EQ(body->Health.Current, 100.0f);
    EXPECT_NEAR(dummy->transform().up().y, 1.0f, 1e-4f);
    EXPECT_EQ(reviver->Revivals(), life);
  }
}

// The object has no HitEntity, so Dummy stays null, and the error names the object so that it can
// be found in the scene.
TEST(HitDummyReviver, WithoutAnEntityItReportsAndDoesNothing) {
  vg::TestWorld world;
  auto* lone = world.add<HitDummyReviver>("Lone");
  world.frames(1);
  EXPECT_EQ(lone->Dummy(), nullptr);
  EXPECT_TRUE(world.log().containsAt(vg::LogLevel::Error, "HitDummyReviver on Lone"));
}

TEST(RangeTargets, TheTemplatesCarryTheirSideAimPointAndHitEffect) {
  struct Case {
    const char* name;
    Faction side;
    HitEffectType effect;
    bool immortal;
    const char* layer;
    // The standing dummies have a capsule and an aim point 1.4 above their origin; the steel
    // target has no capsule, and its aim point is not checked.
    bool capsule;
  };
  const Case cases[] = {
      {"HitDummy", Faction::Gang, HitEffectType::Blood, false, "Character", true},
      {"FriendDummy", Faction::Player, HitEffectType::Blood, false, "Character", true},
      {"SteelTarget", Faction::Gang, HitEffectType::Sparks, true, "SimpleStaticObject", false},
  };
  vg::TestWorld world(vg::TestWorld::shippedConfig(VIGIL_RESOURCE_DIR));
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    vg::SceneObject* o = Make(world, c.name);
    ASSERT_NE(o, nullptr);
    auto* e = o->getComponent<HitEntity>();
    ASSERT_NE(e, nullptr);
    EXPECT_EQ(e->Faction, c.side);
    EXPECT_EQ(e->HitEffect, c.effect);
    EXPECT_EQ(e->Immortal, c.immortal);
    EXPECT_EQ(e->Health.Max, 100.0f);
    EXPECT_EQ(o->layer(), vg::layers::nameToLayer(c.layer));
    EXPECT_EQ(o->getComponent<vg::CapsuleCollider>() != nullptr, c.capsule);
    if (c.capsule) {
      EXPECT_TRUE(vg::approxEqual(e->NpcShootVectorOffset, {0, 1.4f, 0}));
    }
  }
}

TEST(RangeTargets, TheCityPutsTheRangeBesideTheHerosSpawn) {
  vg::TestWorld world(vg::TestWorld::shippedConfig(VIGIL_RESOURCE_DIR));
  vg::SceneObject* city = Make(world, "City");
  ASSERT_NE(city, nullptr);
  vg::Transform* range = city->transform().find("Range");
  ASSERT_NE(range, nullptr);
  // A copy of the hero's start position, not read from the scene, so it has to be changed together
  // with the spawn.
  const vg::Vec3 spawn{10, 0.15f, 30};
  int dummies = 0, steel = 0, friends = 0;
  for (int i = 0; i < range->childCount(); ++i) {
    vg::SceneObject& o = range->child(i)->object();
    const std::string& n = o.name();
    // rfind with position 0 matches only at the start of the name, so it is a prefix test that
    // accepts numbered copies, and the bool adds 0 or 1 to the count.
    dummies += n.rfind("HitDummy", 0) == 0;
    steel += n.rfind("SteelTarget", 0) == 0;
    friends += n.rfind("FriendDummy", 0) == 0;
    const float d = vg::distance(o.transform().position(), spawn);
    // The distance limits and the HitEntity check apply to every child of Range, so any other
    // object placed under it must meet them too.
    EXPECT_GE(d, 10.0f) << n;
    EXPECT_LE(d, 30.0f) << n;
    EXPECT_NE(o.getComponent<HitEntity>(), nullptr) << n;
  }
  EXPECT_EQ(dummies, 6);
  EXPECT_EQ(steel, 2);
  EXPECT_EQ(friends, 1);
}

}  // namespace
