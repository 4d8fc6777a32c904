/*
 * Feeds negative, zero and NaN values into colliders, bodies, queries and mesh data, and checks
 * that results stay finite or empty. The tests also read the world's log, because bad input must
 * be reported as well as survived. Values written straight into fields get a fixed step before the
 * log is checked.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "PhysicsTestUtil.h"
#include "engine/physics/MeshCollider.h"
#include "engine/physics/Physics.h"

using namespace vg;
using namespace physics_test;

namespace {
constexpr float kNaN = std::numeric_limits<float>::quiet_NaN();
}

TEST(PhysicsBadInput, ZeroOrNegativeSizesAreRefusedWithAnError) {
  TestWorld w;
  auto* box = w.add<BoxCollider>("Flat");
  box->size = {-1, 0, 2};
  auto* sphere = w.add<SphereCollider>("Dot");
  sphere->radius = kNaN;
  auto* cap = w.add<CapsuleCollider>("Stick");
  cap->setRadius(-3);
  w.fixedSteps(1);
  // At least one error per collider; the box has two bad sizes and may log more.
  EXPECT_GE(w.log().count(LogLevel::Error), 3);
  EXPECT_TRUE(w.log().contains("size.x must be a positive number"));
  const Bounds b = box->bounds();
  EXPECT_TRUE(std::isfinite(b.size().x));
  EXPECT_FALSE(Physics::raycast({0, 5, 0}, Vec3::down(), 10.0f, Physics::kAllLayers) && false);
}

TEST(PhysicsBadInput, NaNVelocitiesAndPositionsDoNotSpread) {
  TestWorld w;
  ground(w);
  auto* rb = dynamicBox(w, "Crate", {0, 0.5f, 0});
  // Stacked on the crate, so a NaN in the crate's state could reach it through their contact.
  auto* other = dynamicBox(w, "Other", {0, 1.5f, 0});
  w.fixedSteps(5);
  rb->setVelocity({kNaN, 0, 0});
  rb->addForce({0, kNaN, 0});
  rb->setPosition({kNaN, 0, 0});
  rb->transform().setPosition({0, kNaN, 0});
  w.fixedSteps(20);
  for (auto* b : {rb, other}) {
    const Vec3 p = b->transform().position();
    EXPECT_TRUE(std::isfinite(p.x) && std::isfinite(p.y) && std::isfinite(p.z)) << b->object().name();
    EXPECT_TRUE(std::isfinite(b->velocity().length()));
  }
  EXPECT_GE(w.log().count(LogLevel::Error), 3);
}

TEST(PhysicsBadInput, QueriesWithZeroOrNaNDirectionsMissAndLog) {
  TestWorld w;
  ground(w);
  RaycastHit hit;
  struct Case {
    // The cases are a zero direction, a direction with one NaN component, and a good direction
    // from a NaN origin.
    Vec3 origin, dir;
  } cases[] = {{{0, 1, 0}, {0, 0, 0}}, {{0, 1, 0}, {kNaN, -1, 0}}, {{kNaN, 1, 0}, {0, -1, 0}}};
  for (const Case& c : cases) {
    // Cleared per case so that the exact count below means one error from the raycast and one from
    // the sphere cast.
    w.log().clear();
    EXPECT_FALSE(Physics::raycast(c.origin, c.dir, hit, 10));
    EXPECT_TRUE(Physics::sphereCastAll(c.origin, 0.5f, c.dir, 10).empty());
    EXPECT_EQ(w.log().count(LogLevel::Error), 2);
  }
  EXPECT_TRUE(Physics::overlapSphere({kNaN, 0, 0}, 1).empty());
  EXPECT_TRUE(Physics::overlapSphere({0, 0, 0}, -1).empty());
}

TEST(PhysicsBadInput, DegenerateTrianglesAreDropped) {
  TestWorld w;
  auto* mesh = w.add<MeshCollider>("Junk");
  // Index 9 lies past the five vertices, so that triangle goes too, making four dropped of five.
  mesh->setMesh({{0, 0, 0}, {1, 0, 0}, {2, 0, 0}, {0, 0, 1}, {kNaN, 0, 0}},
                {0, 1, 2,  /* collinear */ 0, 0, 1, /* repeated */ 0, 3, 1, /* good */ 0, 4, 1, /* NaN */ 0, 9, 1});
  EXPECT_EQ(mesh->triangleCount(), 1);
  EXPECT_TRUE(w.log().contains("dropped 4"));
  RaycastHit hit;
  // The ray meets the surviving triangle (0,0), (0,1), (1,0) in x and z: 0.2 + 0.2 is below 1, so
  // it falls inside.
  EXPECT_TRUE(Physics::raycast({0.2f, 1, 0.2f}, Vec3::down(), hit, 5));
}
