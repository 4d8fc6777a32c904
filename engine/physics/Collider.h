#pragma once
// Base of every collider. A collider on an object (or under one) with an
// enabled Rigidbody becomes part of that body; otherwise it is static
// geometry that follows its transform. Triggers never push: they report
// enter / stay / exit instead.
//
// Trigger exit and collision exit are also sent when either side is
// deactivated, disabled or destroyed, so counts kept from enter / exit
// (water volumes, camera zones) always balance.
#include <array>

#include "engine/core/Component.h"
#include "engine/math/Geometry.h"
#include "engine/math/Quat.h"
#include "engine/physics/PhysicMaterial.h"

class btCollisionShape;
class btCollisionObject;

namespace vg {

class Rigidbody;
class PhysicsWorld;

class Collider : public Component {
  VG_TYPE(Collider)
 public:
  ~Collider() override;

  bool isTrigger = false;
  PhysicMaterial material;
  // Layers this collider never meets, on top of the layer matrix (bit n = layer n). Read by
  // colliders that stand alone (triggers, static geometry) on each step; a solid collider of a
  // body meets what its body's layer meets.
  uint32_t excludeLayers = 0;

  void onEnable() override;
  void onDisable() override;
  void onDestroy() override;

  // The body this collider moves with, or null for static geometry.
  Rigidbody* attachedRigidbody() const { return attached_; }
  void setTrigger(bool trigger);
  // Swaps the surface; touching pairs pick it up on the next step.
  void setMaterial(const PhysicMaterial& m);
  const PhysicMaterial& sharedMaterial() const { return material; }

  // World axis-aligned bounds of the shape.
  Bounds bounds() const;
  Vec3 closestPointOnBounds(Vec3 point) const;
  // Whether a world point lies inside the solid shape (meshes: never).
  bool containsPoint(Vec3 worldPoint) const;

  // Pose of the shape's centre in world space (transform plus centre offset).
  Vec3 shapePosition() const;
  Quat shapeRotation() const;

  // Engine side: builds the Bullet shape at the object's current scale.
  virtual btCollisionShape* buildShape(Vec3 scale) const = 0;
  // What buildShape would make at this scale, when the shape is a plain function of a few numbers
  // (all valid): a shape built from the same numbers is taken again instead of built anew.
  using ShapeKey = std::array<float, 4>;
  virtual bool shapeKey(Vec3 scale, ShapeKey& key) const { return false; }
  // Where the centre offset is kept, for shapes that have one: the world watches it each step.
  virtual const Vec3* centerField() const { return nullptr; }
  Vec3 centerOffset() const {
    const Vec3* c = centerField();
    return c ? *c : Vec3::zero();
  }
  virtual bool containsLocal(Vec3 local, Vec3 scale) const { return false; }
  btCollisionShape* shape() const { return shape_; }
  btCollisionObject* bulletObject() const;  // own object, or the body's

 protected:
  // Called when a designer value changed at run time.
  void shapeChanged();
  static float validLength(float v, const char* what, const SceneObject& where);
  // Whether the first count numbers of a key are lengths validLength takes as they are.
  static bool validKey(const ShapeKey& key, int count);

 private:
  friend class PhysicsWorld;
  friend class Rigidbody;
  PhysicsWorld* world_ = nullptr;
  Rigidbody* attached_ = nullptr;
  btCollisionShape* shape_ = nullptr;
  btCollisionObject* standalone_ = nullptr;  // static geometry and triggers
  // Kept while the collider is off the world, for the next enable: the collision object it
  // stood alone with and the shape, with the numbers it was built from (builtKey_ while in use).
  btCollisionObject* spareObject_ = nullptr;
  btCollisionShape* spareShape_ = nullptr;
  ShapeKey spareKey_{};
  ShapeKey builtKey_{};
  bool builtKeyed_ = false;
  bool spareKeyed_ = false;
  int childIndex_ = -1;                      // slot in the body's compound
  int slot_ = -1;                            // index in the world's list of standalone colliders
  int listIndex_ = -1;                       // index in the world's list of all its colliders
  Vec3 cachedPos_;
  Quat cachedRot_;
  Vec3 builtScale_ = Vec3::one();
  bool dirty_ = false;
  bool builtTrigger_ = false;
  bool woken_ = false;  // in the world's list of triggers awake for the next step
};

}  // namespace vg
