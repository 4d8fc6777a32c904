/*
 * Gives physics a sphere that stays round under uneven scale, because its radius is multiplied by
 * the largest scale axis. The key, the built shape and the inside test use the same product and so
 * must change together; the setters report edits through shapeChanged().
 */
#include "engine/physics/SphereCollider.h"

#include <algorithm>

#include "engine/core/Reflect.h"
#include "engine/physics/BulletUtil.h"

namespace vg {

void SphereCollider::describe(TypeBuilder<SphereCollider>& b) {
  b.inherit<Collider>();
  b.field("radius", &SphereCollider::radius).field("center", &SphereCollider::center);
}
VG_REGISTER(SphereCollider, "SphereCollider")

void SphereCollider::setRadius(float r) {
  radius = r;
  shapeChanged();
}

void SphereCollider::setCenter(Vec3 c) {
  if (!bt::finite(c)) return;
  center = c;
  shapeChanged();
}

bool SphereCollider::shapeKey(Vec3 scale, ShapeKey& key) const {
  key = {radius * std::max({scale.x, scale.y, scale.z}), 0.0f, 0.0f, 0.0f};
  return validKey(key, 1);
}

btCollisionShape* SphereCollider::buildShape(Vec3 scale) const {
  const float s = std::max({scale.x, scale.y, scale.z});
  return new btSphereShape(validLength(radius * s, "radius", object()));
}

// The centre is not subtracted, so local must already be relative to it; a point on the surface
// counts as outside.
bool SphereCollider::containsLocal(Vec3 local, Vec3 scale) const {
  const float r = radius * std::max({scale.x, scale.y, scale.z});
  return local.sqrLength() < r * r;
}

}  // namespace vg
