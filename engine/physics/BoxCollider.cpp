/*
 * Multiplies the box's size by the scale it is given to make the Bullet shape, its key and the
 * inside test; the setters store a value, then call shapeChanged().
 */
#include "engine/physics/BoxCollider.h"

#include <cmath>

#include "engine/core/Reflect.h"
#include "engine/physics/BulletUtil.h"

namespace vg {

void BoxCollider::describe(TypeBuilder<BoxCollider>& b) {
  b.inherit<Collider>();
  b.field("size", &BoxCollider::size).field("center", &BoxCollider::center);
}
VG_REGISTER(BoxCollider, "BoxCollider")

void BoxCollider::setSize(Vec3 s) {
  size = s;
  shapeChanged();
}

void BoxCollider::setCenter(Vec3 c) {
  // A non-finite centre is dropped and the old one stays.
  if (!bt::finite(c)) return;
  center = c;
  shapeChanged();
}

bool BoxCollider::shapeKey(Vec3 scale, ShapeKey& key) const {
  // Size 2 at scale 1 and size 1 at scale 2 give the same key; the centre is left out.
  key = {size.x * scale.x, size.y * scale.y, size.z * scale.z, 0.0f};
  return validKey(key, 3);
}

btCollisionShape* BoxCollider::buildShape(Vec3 scale) const {
  const Vec3 half{validLength(size.x * scale.x, "size.x", object()) * 0.5f,
                  validLength(size.y * scale.y, "size.y", object()) * 0.5f,
                  validLength(size.z * scale.z, "size.z", object()) * 0.5f};
  auto* shape = new btBoxShape(bt::v(half));
  // Thin boxes (road slabs, walls) need a margin below their half thickness.
  const float m = std::min({0.04f, half.x * 0.5f, half.y * 0.5f, half.z * 0.5f});
  // A slab 0.1 thick gets 0.025, a unit cube 0.04.
  shape->setMargin(m);
  return shape;
}

bool BoxCollider::containsLocal(Vec3 local, Vec3 scale) const {
  const Vec3 half = vg::scale(size, scale) * 0.5f;
  // Strict, so a point on a face is outside; local must already be relative to the centre.
  return std::fabs(local.x) < half.x && std::fabs(local.y) < half.y && std::fabs(local.z) < half.z;
}

}  // namespace vg
