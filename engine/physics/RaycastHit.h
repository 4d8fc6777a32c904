#pragma once
#include <cstdint>

#include "engine/math/Vec3.h"

namespace vg {

class Collider;
class Rigidbody;
class SceneObject;
class Transform;

// Whether a query reports trigger colliders; UseGlobal follows
// Physics::queriesHitTriggers().
enum class QueryTriggers { UseGlobal, Ignore, Collide };

struct RaycastHit {
  Vec3 point;
  Vec3 normal;
  float distance = 0.0f;
  Collider* collider = nullptr;
  Rigidbody* rigidbody = nullptr;
  int layer = 0;
  int triangleIndex = -1;  // mesh colliders

  SceneObject* object() const;
  Transform* transform() const;
};

}  // namespace vg
