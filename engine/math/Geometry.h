#pragma once
// Small geometric primitives: Ray, Plane, axis-aligned Bounds and 2D Rect.
#include <cmath>
#include <utility>

#include "engine/math/Vec2.h"
#include "engine/math/Vec3.h"

namespace vg {

struct Ray {
  Vec3 origin;
  Vec3 direction = Vec3::forward();  // always unit length (zero input stays zero)

  Ray() = default;
  Ray(Vec3 o, Vec3 dir) : origin(o), direction(dir.normalized()) {}
  Vec3 getPoint(float dist) const { return origin + direction * dist; }
};

// Points p with dot(normal, p) + distance == 0.
struct Plane {
  Vec3 normal = Vec3::up();
  float distance = 0.0f;

  Plane() = default;
  Plane(Vec3 n, float d) : normal(n.normalized()), distance(d) {}
  Plane(Vec3 n, Vec3 point) : normal(n.normalized()), distance(-dot(normal, point)) {}
  // Normal is cross(b - a, c - a), normalized.
  Plane(Vec3 a, Vec3 b, Vec3 c) : Plane(cross(b - a, c - a), a) {}

  // Signed: positive on the side the normal points to.
  float getDistanceToPoint(Vec3 p) const { return dot(normal, p) + distance; }
  bool getSide(Vec3 p) const { return getDistanceToPoint(p) > 0.0f; }
  Vec3 closestPointOnPlane(Vec3 p) const { return p - normal * getDistanceToPoint(p); }
  Plane flipped() const { return Plane(-normal, -distance); }

  // True when the ray hits the plane ahead of its origin; enter is the
  // distance along the ray (negative if the plane is behind, 0 if parallel).
  bool raycast(const Ray& ray, float& enter) const {
    const float vd = dot(ray.direction, normal);
    if (std::fabs(vd) < 1e-7f) {
      enter = 0.0f;
      return false;
    }
    enter = -getDistanceToPoint(ray.origin) / vd;
    return enter > 0.0f;
  }
};

// Axis-aligned box stored as center and half-size.
struct Bounds {
  Vec3 center;
  Vec3 extents;

  Bounds() = default;
  // Takes the full size, not the extents.
  Bounds(Vec3 c, Vec3 size) : center(c), extents(size * 0.5f) {}
  static Bounds fromMinMax(Vec3 lo, Vec3 hi) {
    Bounds b;
    b.setMinMax(lo, hi);
    return b;
  }

  Vec3 min() const { return center - extents; }
  Vec3 max() const { return center + extents; }
  Vec3 size() const { return extents * 2.0f; }
  void setMinMax(Vec3 lo, Vec3 hi) {
    extents = (hi - lo) * 0.5f;
    center = lo + extents;
  }

  // Faces count as inside.
  bool contains(Vec3 p) const {
    const Vec3 lo = min(), hi = max();
    return p.x >= lo.x && p.x <= hi.x && p.y >= lo.y && p.y <= hi.y && p.z >= lo.z && p.z <= hi.z;
  }
  void encapsulate(Vec3 p) { setMinMax(vg::min(min(), p), vg::max(max(), p)); }
  void encapsulate(const Bounds& b) {
    setMinMax(vg::min(min(), b.min()), vg::max(max(), b.max()));
  }
  // Grows the size (not the extents) by amount on every axis.
  void expand(float amount) { extents += Vec3::one() * (amount * 0.5f); }
  void expand(Vec3 amount) { extents += amount * 0.5f; }
  // Touching boxes intersect.
  bool intersects(const Bounds& b) const {
    const Vec3 lo = min(), hi = max(), blo = b.min(), bhi = b.max();
    return lo.x <= bhi.x && hi.x >= blo.x && lo.y <= bhi.y && hi.y >= blo.y && lo.z <= bhi.z &&
           hi.z >= blo.z;
  }
  // The point itself when inside, else the nearest point on the surface.
  Vec3 closestPoint(Vec3 p) const {
    const Vec3 lo = min(), hi = max();
    return {math::clamp(p.x, lo.x, hi.x), math::clamp(p.y, lo.y, hi.y), math::clamp(p.z, lo.z, hi.z)};
  }
  float sqrDistance(Vec3 p) const { return (closestPoint(p) - p).sqrLength(); }

  // Slab test. dist is the distance along the ray to the entry point, or 0
  // when the ray starts inside.
  bool intersectRay(const Ray& ray, float& dist) const {
    const Vec3 lo = min(), hi = max();
    float tNear = 0.0f;
    float tFar = math::infinity;
    for (int i = 0; i < 3; ++i) {
      const float o = ray.origin[i];
      const float d = ray.direction[i];
      if (std::fabs(d) < 1e-9f) {
        if (o < lo[i] || o > hi[i]) return false;  // parallel and outside this slab
        continue;
      }
      float t0 = (lo[i] - o) / d;
      float t1 = (hi[i] - o) / d;
      if (t0 > t1) std::swap(t0, t1);
      tNear = std::fmax(tNear, t0);
      tFar = std::fmin(tFar, t1);
      if (tNear > tFar) return false;
    }
    dist = tNear;
    return true;
  }
};

inline bool operator==(const Bounds& a, const Bounds& b) { return a.center == b.center && a.extents == b.extents; }

// 2D rectangle from (x, y) with width and height; max edges are exclusive.
struct Rect {
  float x = 0.0f;
  float y = 0.0f;
  float width = 0.0f;
  float height = 0.0f;

  static Rect minMax(float xMin, float yMin, float xMax, float yMax) {
    return {xMin, yMin, xMax - xMin, yMax - yMin};
  }

  float xMin() const { return x; }
  float yMin() const { return y; }
  float xMax() const { return x + width; }
  float yMax() const { return y + height; }
  Vec2 position() const { return {x, y}; }
  Vec2 size() const { return {width, height}; }
  Vec2 center() const { return {x + width * 0.5f, y + height * 0.5f}; }
  Vec2 minPoint() const { return {xMin(), yMin()}; }
  Vec2 maxPoint() const { return {xMax(), yMax()}; }

  bool contains(Vec2 p) const { return p.x >= xMin() && p.x < xMax() && p.y >= yMin() && p.y < yMax(); }
  // Edge contact alone does not overlap.
  bool overlaps(const Rect& o) const {
    return o.xMax() > xMin() && o.xMin() < xMax() && o.yMax() > yMin() && o.yMin() < yMax();
  }
};

inline bool operator==(const Rect& a, const Rect& b) {
  return a.x == b.x && a.y == b.y && a.width == b.width && a.height == b.height;
}

}  // namespace vg
