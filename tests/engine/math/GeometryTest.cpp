/*
 * Checks rays, planes, boxes and rectangles against results that can be worked out by hand. Much
 * of it is about borders: touching boxes intersect, while rectangles leave out their maximum
 * edges. The raycast tables share one pattern, in which each row gives a ray, whether it hits and
 * the distance to expect.
 */
#include <gtest/gtest.h>

#include "engine/math/Geometry.h"

namespace vg {
namespace {

TEST(GeometryTest, RayNormalizesDirection) {
  const Ray r({1, 0, 0}, {0, 0, 5});
  EXPECT_EQ(Vec3::forward(), r.direction);
  EXPECT_EQ((Vec3{1, 0, 3}), r.getPoint(3));
}

TEST(GeometryTest, PlaneSideAndDistance) {
  const Plane p(Vec3{0, 2, 0}, Vec3{0, 5, 0});
  // The normal {0, 2, 0} is scaled to unit length, and distance is minus the dot product of normal
  // and point, so a plane at height 5 stores -5. A point at height 8 is then 8 - 5 = 3 above it.
  EXPECT_EQ(-5.0f, p.distance);
  EXPECT_EQ(3.0f, p.getDistanceToPoint({7, 8, -1}));
  EXPECT_TRUE(p.getSide({0, 6, 0}));
  EXPECT_FALSE(p.getSide({0, 4, 0}));
  EXPECT_EQ((Vec3{1, 5, 1}), p.closestPointOnPlane({1, -3, 1}));
  // Three points wound clockwise seen from above (left-handed) face up.
  const Plane tri(Vec3{0, 1, 0}, Vec3{0, 1, 1}, Vec3{1, 1, 0});
  EXPECT_EQ(Vec3::up(), tri.normal);
}

TEST(GeometryTest, PlaneRaycast) {
  const Plane ground(Vec3::up(), Vec3::zero());
  struct Case {
    Ray ray;
    bool hit;
    float enter;
  };
  const Case cases[] = {
      {Ray({0, 10, 0}, {0, -1, 0}), true, 10},
      {Ray({0, 10, 0}, {0, -1, 1}), true, 10 * std::sqrt(2.0f)},
      {Ray({0, 10, 0}, {0, 1, 0}), false, -10},  // plane behind the origin
      {Ray({0, 10, 0}, {1, 0, 0}), false, 0},    // parallel
      {Ray({0, -3, 0}, {0, 1, 0}), true, 3},     // from below
  };
  for (const Case& c : cases) {
    // Starts from a value no row expects, so a raycast that leaves enter unwritten fails. Misses
    // are compared too: -10 for a plane behind the origin and 0 for a parallel ray.
    float enter = 123;
    EXPECT_EQ(c.hit, ground.raycast(c.ray, enter));
    EXPECT_NEAR(c.enter, enter, 1e-4f);
  }
}

TEST(GeometryTest, BoundsBasics) {
  Bounds b({1, 2, 3}, {2, 4, 6});
  EXPECT_EQ((Vec3{1, 2, 3}), b.extents);
  EXPECT_EQ((Vec3{0, 0, 0}), b.min());
  EXPECT_EQ((Vec3{2, 4, 6}), b.max());
  EXPECT_TRUE(b.contains({2, 4, 6}));  // faces are inside
  EXPECT_FALSE(b.contains({2.01f, 4, 6}));
  b.encapsulate(Vec3{-1, 0, 0});
  EXPECT_EQ((Vec3{-1, 0, 0}), b.min());
  b.encapsulate(Bounds::fromMinMax({0, 0, 0}, {3, 1, 1}));
  EXPECT_EQ((Vec3{3, 4, 6}), b.max());
  // The amount is added to the whole size, not to each side: the box spans {4, 4, 6} here and
  // grows to {6, 6, 8}.
  b.expand(2);
  EXPECT_EQ((Vec3{6, 6, 8}), b.size());
  EXPECT_TRUE(Bounds({0, 0, 0}, {2, 2, 2}).intersects(Bounds({2, 0, 0}, {2, 2, 2})));  // touching
  EXPECT_FALSE(Bounds({0, 0, 0}, {2, 2, 2}).intersects(Bounds({2.1f, 0, 0}, {2, 2, 2})));
}

TEST(GeometryTest, BoundsClosestPointAndSqrDistance) {
  const Bounds b = Bounds::fromMinMax({-1, -1, -1}, {1, 1, 1});
  EXPECT_EQ((Vec3{0.5f, 0, 0}), b.closestPoint({0.5f, 0, 0}));
  EXPECT_EQ((Vec3{1, 1, -1}), b.closestPoint({5, 3, -2}));
  EXPECT_EQ((Vec3{1, 0.5f, 0}), b.closestPoint({4, 0.5f, 0}));
  EXPECT_EQ(0.0f, b.sqrDistance({0, 0.9f, 0}));
  // The nearest point is {1, -1, 0}, which is 3 away in x and 2 in y, so the squared distance is 9
  // + 4.
  EXPECT_EQ(9.0f + 4.0f, b.sqrDistance({4, -3, 0}));
}

TEST(GeometryTest, BoundsIntersectRay) {
  const Bounds b = Bounds::fromMinMax({-1, -1, -1}, {1, 1, 1});
  struct Case {
    Ray ray;
    bool hit;
    float dist;
  };
  // Distances are in world units since a ray normalizes its direction. The diagonal ray enters at
  // {-1, -1, -1}, 4 away on each axis, which makes 4 * sqrt(3).
  const Case cases[] = {
      {Ray({0, 0, -5}, {0, 0, 1}), true, 4},
      {Ray({-5, -5, -5}, {1, 1, 1}), true, 4 * std::sqrt(3.0f)},
      {Ray({0, 0, 0}, {1, 0, 0}), true, 0},     // starts inside
      {Ray({0, 0, -5}, {0, 0, -1}), false, 0},  // points away
      {Ray({0, 2, -5}, {0, 0, 1}), false, 0},   // parallel, outside the y slab
      {Ray({0, 1, -5}, {0, 0, 1}), true, 4},    // grazes the top face
      {Ray({3, 0, -5}, {0, 0.1f, 1}), false, 0},
  };
  for (const Case& c : cases) {
    float dist = -1;
    EXPECT_EQ(c.hit, b.intersectRay(c.ray, dist)) << c.ray.origin.x << "," << c.ray.origin.y;
    // The distance of a miss is left unchecked, so callers should not rely on it.
    if (c.hit) {
      EXPECT_NEAR(c.dist, dist, 1e-4f);
    }
  }
}

TEST(GeometryTest, RectContainsIsMaxExclusive) {
  const Rect r{10, 20, 30, 40};
  // The four values are x, y, width and height, so the center is {10 + 30 / 2, 20 + 40 / 2}.
  EXPECT_EQ((Vec2{25, 40}), r.center());
  EXPECT_EQ(40.0f, r.xMax());
  EXPECT_TRUE(r.contains({10, 20}));
  EXPECT_FALSE(r.contains({40, 30}));
  EXPECT_FALSE(r.contains({20, 60}));
  EXPECT_TRUE(r.overlaps(Rect{39, 59, 5, 5}));
  EXPECT_FALSE(r.overlaps(Rect{40, 20, 5, 5}));  // edge contact only
  EXPECT_TRUE(Rect::minMax(1, 2, 4, 6) == (Rect{1, 2, 3, 4}));
}

}  // namespace
}  // namespace vg
