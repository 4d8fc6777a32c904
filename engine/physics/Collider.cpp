/*
 * Implements the surface rules, the null-tolerant lookups on contact and ray results, and the part
 * of a collider that does not depend on its shape. A collider hands itself to PhysicsWorld when
 * enabled, and later changes reach that world only while world_ is set. Geometry queries work from
 * the shape's world pose, which is the transform plus the centre offset, and leave the actual
 * inside test to containsLocal.
 */
#include "engine/physics/Collider.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/core/Reflect.h"
#include "engine/physics/BulletUtil.h"
#include "engine/physics/Collision.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/RaycastHit.h"
#include "engine/physics/Rigidbody.h"

VG_ENUM(vg::PhysicMaterialCombine, {"Average", vg::PhysicMaterialCombine::Average},
        {"Minimum", vg::PhysicMaterialCombine::Minimum}, {"Multiply", vg::PhysicMaterialCombine::Multiply},
        {"Maximum", vg::PhysicMaterialCombine::Maximum})

namespace vg {

// ---- material -----------------------------------------------------------

void PhysicMaterial::describe(TypeBuilder<PhysicMaterial>& b) {
  b.field("name", &PhysicMaterial::name)
      .field("dynamicFriction", &PhysicMaterial::dynamicFriction)
      .field("staticFriction", &PhysicMaterial::staticFriction)
      .field("bounciness", &PhysicMaterial::bounciness)
      .field("frictionCombine", &PhysicMaterial::frictionCombine)
      .field("bounceCombine", &PhysicMaterial::bounceCombine);
}
VG_REGISTER(PhysicMaterial, "PhysicMaterial")

float PhysicMaterial::combine(float a, float b, PhysicMaterialCombine ra, PhysicMaterialCombine rb) {
  // The enumerators are numbered by strength, so the larger one is the rule to use. Average
  // against Multiply with 0.6 and 0.5 multiplies, giving 0.3.
  switch (std::max(ra, rb)) {
    case PhysicMaterialCombine::Average: return (a + b) * 0.5f;
    case PhysicMaterialCombine::Minimum: return std::min(a, b);
    case PhysicMaterialCombine::Multiply: return a * b;
    case PhysicMaterialCombine::Maximum: return std::max(a, b);
  }
  return (a + b) * 0.5f;
}

// ---- results ------------------------------------------------------------

Transform* Collision::transform() const { return object ? &object->transform() : nullptr; }
int Collision::layer() const { return object ? object->layer() : 0; }
const std::string& Collision::tag() const {
  // The result is a reference, so the empty tag needs storage that outlives the call.
  static const std::string none;
  return object ? object->tag() : none;
}

SceneObject* RaycastHit::object() const { return collider ? &collider->object() : nullptr; }
Transform* RaycastHit::transform() const { return collider ? &collider->transform() : nullptr; }

// ---- collider -----------------------------------------------------------

void Collider::describe(TypeBuilder<Collider>& b) {
  b.field("isTrigger", &Collider::isTrigger)
      .field("material", &Collider::material)
      .field("excludeLayers", &Collider::excludeLayers);
}
VG_REGISTER(Collider, "Collider")

Collider::~Collider() {
  // Off the world (disabled or never enabled): what was kept for the next enable goes.
  delete spareObject_;
  delete spareShape_;
}

void Collider::onEnable() { engine().service<PhysicsWorld>().addCollider(this); }

void Collider::onDisable() {
  if (world_) world_->removeCollider(this);
}

void Collider::onDestroy() {
  if (world_) world_->removeCollider(this);
}

// Does nothing off the world.
void Collider::shapeChanged() {
  if (world_) world_->colliderChanged(this);
}

void Collider::setTrigger(bool trigger) {
  // Setting the same value again must not tell the world that the shape changed.
  if (trigger == isTrigger) return;
  isTrigger = trigger;
  shapeChanged();
}

// Stores the surface even off the world. It does not go through shapeChanged, since friction and
// bounciness are set directly on the Bullet object.
void Collider::setMaterial(const PhysicMaterial& m) {
  material = m;
  if (!world_) return;
  // For a solid collider of a body this is the body's own object, so the new friction and
  // bounciness apply to the body as a whole.
  btCollisionObject* obj = bulletObject();
  if (!obj) return;
  obj->setFriction(m.dynamicFriction);
  obj->setRestitution(m.bounciness);
  // Drop the cached contact points: new ones take the new surface.
  if (obj->getBroadphaseHandle())
    world_->impl().world.getPairCache()->cleanProxyFromPairs(obj->getBroadphaseHandle(), &world_->impl().dispatcher);
  // Wakes the object even if it is static or kinematic, so that it does not sleep through the
  // change.
  obj->activate(true);
}

// The collider's own object comes first. A trigger is never answered with its body's object, so
// without an object of its own it yields null.
btCollisionObject* Collider::bulletObject() const {
  if (standalone_) return standalone_;
  if (attached_ && !isTrigger) return static_cast<btCollisionObject*>(attached_->bulletBody());
  return nullptr;
}

// The offset is in local space and goes through the whole transform; a zero offset skips that
// work.
Vec3 Collider::shapePosition() const {
  const Transform& t = transform();
  const Vec3 c = centerOffset();
  return c == Vec3::zero() ? t.position() : t.transformPoint(c);
}

Quat Collider::shapeRotation() const { return transform().rotation(); }

// With no shape built yet, the result is a box of zero size at the shape's position.
Bounds Collider::bounds() const {
  const Vec3 p = shapePosition();
  if (!shape_) return Bounds(p, Vec3::zero());
  btVector3 lo, hi;
  shape_->getAabb(bt::tf(p, shapeRotation()), lo, hi);
  return Bounds::fromMinMax(bt::v(lo), bt::v(hi));
}

// Clamps each coordinate separately, so a point inside the box comes back unchanged. For a box
// from -1 to 1 on each axis, (3, 0.5, -2) gives (1, 0.5, -1).
Vec3 Collider::closestPointOnBounds(Vec3 point) const {
  const Bounds b = bounds();
  const Vec3 lo = b.min(), hi = b.max();
  return {math::clamp(point.x, lo.x, hi.x), math::clamp(point.y, lo.y, hi.y), math::clamp(point.z, lo.z, hi.z)};
}

bool Collider::containsPoint(Vec3 worldPoint) const {
  // Only position and rotation are undone here. The local point is still in world-size units,
  // which is why containsLocal also needs the scale, made positive for mirrored objects.
  const Vec3 local = shapeRotation().inverse() * (worldPoint - shapePosition());
  const Vec3 s = transform().lossyScale();
  return containsLocal(local, abs(s));
}

// Uses the same test as validLength, so lengths that pass here are built without the fallback.
// count must not exceed the four numbers of a key.
bool Collider::validKey(const ShapeKey& key, int count) {
  for (int i = 0; i < count; ++i)
    if (!(std::isfinite(key[size_t(i)]) && key[size_t(i)] > 0.0f)) return false;
  return true;
}

// Zero, negative, infinite and NaN lengths are logged against the object and replaced, so the
// caller always gets a usable length.
float Collider::validLength(float v, const char* what, const SceneObject& where) {
  if (std::isfinite(v) && v > 0.0f) return v;
  log::error(std::string("Collider ") + what + " must be a positive number, found " + std::to_string(v) +
                 "; using 0.001",
             &where);
  return 0.001f;
}

}  // namespace vg
