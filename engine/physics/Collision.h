#pragma once
// What a contact callback receives: the other side of the touch, seen from
// the object being called.
#include <string>
#include <vector>

#include "engine/math/Vec3.h"

namespace vg {

class Collider;
class Rigidbody;
class SceneObject;
class Transform;

struct ContactPoint {
  Vec3 point;
  Vec3 normal;  // points from the other collider toward this one
  float separation = 0.0f;  // negative while penetrating
  Collider* thisCollider = nullptr;
  Collider* otherCollider = nullptr;
};

struct Collision {
  // The other body's velocity relative to this one at the first contact:
  // an approach reads positive along the contact normal.
  Vec3 relativeVelocity;
  std::vector<ContactPoint> contacts;
  Vec3 impulse;  // total impulse the solver applied this step, toward this side
  Collider* collider = nullptr;    // the other collider
  Rigidbody* rigidbody = nullptr;  // its body, null for static geometry
  SceneObject* object = nullptr;   // its object
  Collider* thisCollider = nullptr;

  Transform* transform() const;
  int layer() const;
  const std::string& tag() const;
  int contactCount() const { return static_cast<int>(contacts.size()); }
};

}  // namespace vg
