#pragma once
// Engine-internal: conversions between our math and Bullet's, and the
// world's private state. Only physics sources include this.
#include <btBulletDynamicsCommon.h>

#include <cmath>
#include <map>
#include <set>
#include <unordered_map>
#include <utility>
#include <vector>

#include "engine/core/Object.h"
#include "engine/math/Quat.h"
#include "engine/physics/Collision.h"
#include "engine/physics/PhysicsWorld.h"

namespace vg::bt {

inline btVector3 v(Vec3 a) { return {a.x, a.y, a.z}; }
inline Vec3 v(const btVector3& a) { return {float(a.x()), float(a.y()), float(a.z())}; }
inline btQuaternion q(Quat a) { return {a.x, a.y, a.z, a.w}; }
inline Quat q(const btQuaternion& a) { return {float(a.x()), float(a.y()), float(a.z()), float(a.w())}; }
inline btTransform tf(Vec3 p, Quat r) { return btTransform(q(r), v(p)); }

inline bool finite(Vec3 a) { return std::isfinite(a.x) && std::isfinite(a.y) && std::isfinite(a.z); }
inline bool finite(Quat a) {
  return std::isfinite(a.x) && std::isfinite(a.y) && std::isfinite(a.z) && std::isfinite(a.w);
}

// Tags on btCollisionObject::getUserIndex().
constexpr int kStandalone = 1;
constexpr int kBody = 2;
constexpr int kQuery = 3;
// getUserIndex2(): 1 when the object belongs to (or rides on) a Rigidbody.
// Pairs where neither side does are never tested: static against static.

// The collider a contact or query result is about.
Collider* colliderOf(const btCollisionObject* obj, int childIndex);
Collider* colliderOf(const btCollisionObjectWrapper* w);
Rigidbody* bodyOf(const btCollisionObject* obj);

}  // namespace vg::bt

namespace vg {

struct PairKey {
  int64_t a = 0, b = 0;
  auto operator<=>(const PairKey&) const = default;
};

struct PhysicsWorld::Impl : btOverlapFilterCallback {
  Impl();
  ~Impl() override;
  bool needBroadphaseCollision(btBroadphaseProxy* p0, btBroadphaseProxy* p1) const override;

  btDefaultCollisionConfiguration config;
  btCollisionDispatcher dispatcher{&config};
  btDbvtBroadphase broadphase;
  btSequentialImpulseConstraintSolver solver;
  btDiscreteDynamicsWorld world{&dispatcher, &broadphase, &solver, &config};

  std::vector<Collider*> colliders;
  std::vector<Rigidbody*> bodies;
  std::vector<Joint*> joints;
  std::vector<WheelCollider*> wheels;
  std::vector<Collider*> dirtyColliders;
  std::vector<Rigidbody*> dirtyBodies;
  bool topologyChanged = false;

  struct PairState {
    Ref<Collider> a, b;
    bool trigger = false;
  };
  std::map<PairKey, PairState> pairs;  // touching last step, ordered by ids
  std::set<std::pair<Collider*, Collider*>> ignoredColliders;
  std::set<std::pair<const btCollisionObject*, const btCollisionObject*>> ignoredObjects;

  std::vector<RaycastHit> scratch;
};

}  // namespace vg
