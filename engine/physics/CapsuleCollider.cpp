/*
 * Gives a capsule its Bullet shape, its shape key and its inside test from one set of fields. The
 * scaled() helper is the shared step: buildShape, shapeKey and containsLocal take their radius and
 * centre-to-tip length from it, so the three agree. The setters store a value and then call
 * shapeChanged, which passes the change on to the world if the collider is in one.
 */
#include "engine/physics/CapsuleCollider.h"

#include <algorithm>

#include "engine/core/Log.h"
#include "engine/core/Reflect.h"
#include "engine/physics/BulletUtil.h"

namespace vg {

void CapsuleCollider::describe(TypeBuilder<CapsuleCollider>& b) {
  b.inherit<Collider>();
  b.field("radius", &CapsuleCollider::radius)
      .field("height", &CapsuleCollider::height)
      .field("direction", &CapsuleCollider::direction)
      .field("center", &CapsuleCollider::center);
}
VG_REGISTER(CapsuleCollider, "CapsuleCollider")

void CapsuleCollider::setRadius(float r) {
  radius = r;
  shapeChanged();
}

void CapsuleCollider::setHeight(float h) {
  height = h;
  shapeChanged();
}

void CapsuleCollider::setDirection(int axis) {
  if (axis < 0 || axis > 2) {
    log::error("CapsuleCollider direction must be 0, 1 or 2, found " + std::to_string(axis), &object());
    return;
  }
  direction = axis;
  shapeChanged();
}

void CapsuleCollider::setCenter(Vec3 c) {
  if (!bt::finite(c)) return;
  center = c;
  shapeChanged();
}

// Radius scales with the larger of the two cross axes, height with the axis.
void CapsuleCollider::scaled(Vec3 scale, float& r, float& half) const {
  // The public field can be written without setDirection, so it is clamped before it indexes
  // scale.
  const int axis = std::clamp(direction, 0, 2);
  const float sa = scale[axis];
  const float sc = std::max(scale[(axis + 1) % 3], scale[(axis + 2) % 3]);
  r = radius * sc;
  half = std::max(r, height * sa * 0.5f);  // centre to tip
}

bool CapsuleCollider::shapeKey(Vec3 scale, ShapeKey& key) const {
  float r, half;
  scaled(scale, r, half);
  // The axis is stored plus one because validKey rejects 0, which is the x axis.
  key = {r, std::max(half, r), float(std::clamp(direction, 0, 2)) + 1.0f, 0.0f};
  return validKey(key, 3);
}

btCollisionShape* CapsuleCollider::buildShape(Vec3 scale) const {
  float r, half;
  scaled(scale, r, half);
  r = validLength(r, "radius", object());
  // validLength may have raised r, so half is lifted again to keep cyl from going negative.
  half = std::max(half, r);
  // Bullet takes the distance between the cap centres: radius 0.5 and height 2 at scale 1 give 1.
  const float cyl = 2.0f * (half - r);
  switch (std::clamp(direction, 0, 2)) {
    case 0: return new btCapsuleShapeX(r, cyl);
    case 2: return new btCapsuleShapeZ(r, cyl);
    default: return new btCapsuleShape(r, cyl);
  }
}

bool CapsuleCollider::containsLocal(Vec3 local, Vec3 scale) const {
  float r, half;
  scaled(scale, r, half);
  const int axis = std::clamp(direction, 0, 2);
  const float seg = std::max(0.0f, half - r);
  Vec3 q;  // closest point on the core segment
  q[axis] = math::clamp(local[axis], -seg, seg);
  return (local - q).sqrLength() < r * r;
}

}  // namespace vg
