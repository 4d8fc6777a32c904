/*
 * Checks how a waypoint is picked from raycast hits: the nearest one that passes the caller's
 * predicate wins, and its point comes back through the output argument. The tests fill that
 * argument with a nonzero position first, so a failed pick must be seen to reset it to zero.
 */
#include <gtest/gtest.h>

#include <vector>

#include "controls_camera/GameInput.h"
#include "engine/physics/BoxCollider.h"
#include "engine/testing/TestWorld.h"

using Game::Character::Input::GameInput;

namespace {
// Hits on real colliders; a collider "blocks" when it is not a trigger.
struct Scene {
  vg::TestWorld world;
  vg::Collider* wall = world.add<vg::BoxCollider>("Wall");
  vg::Collider* zone = world.add<vg::BoxCollider>("Zone");
  Scene() { zone->isTrigger = true; }
  vg::RaycastHit hit(vg::Collider* c, float distance) {
    vg::RaycastHit h;
    h.collider = c;
    h.distance = distance;
    h.point = {0, 0, distance};
    return h;
  }
  static bool blocks(const vg::RaycastHit& h) { return !h.collider->isTrigger; }
};
}  // namespace

TEST(Waypoint, NearestBlockingHitIsTheWaypoint) {
  Scene s;
  vg::Vec3 pos{9, 9, 9};
  // The hits are unsorted, and the nearest, the zone at 2, is a trigger, so the wall at 5 must win
  // over the wall at 8.
  EXPECT_TRUE(GameInput::PickWaypoint({s.hit(s.wall, 8), s.hit(s.zone, 2), s.hit(s.wall, 5)},
                                      Scene::blocks, pos));
  EXPECT_EQ(pos, (vg::Vec3{0, 0, 5}));
}

TEST(Waypoint, OnlyNonBlockingHitsGiveNoWaypoint) {
  Scene s;
  struct Case {
    std::vector<vg::RaycastHit> hits;
  } cases[] = {{{}}, {{s.hit(s.zone, 3)}}, {{s.hit(s.zone, 3), s.hit(s.zone, 1)}}};
  for (const Case& c : cases) {
    vg::Vec3 pos{9, 9, 9};
    EXPECT_FALSE(GameInput::PickWaypoint(c.hits, Scene::blocks, pos)) << c.hits.size();
    EXPECT_EQ(pos, (vg::Vec3{}));
  }
}

TEST(Waypoint, NoCameraGivesNoWaypoint) {
  vg::TestWorld world;
  vg::Vec3 pos{1, 1, 1};
  EXPECT_FALSE(GameInput::FindWaypointPosition({10, 10}, pos));
  EXPECT_EQ(pos, (vg::Vec3{}));
}
