#pragma once
// Engine-internal: conversions between our math and Bullet's, and the
// world's private state. Only physics sources include this.
#include <btBulletDynamicsCommon.h>

#include <algorithm>
#include <cmath>
#include <map>
#include <memory>
#include <set>
#include <unordered_map>
#include <utility>
#include <vector>

#include "engine/core/Layers.h"
#include "engine/core/Object.h"
#include "engine/math/Quat.h"
#include "engine/physics/Collision.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/TriggerOverlaps.h"

namespace vg::bt {

inline btVector3 v(Vec3 a) {
  return {a.x, a.y, a.z};
}
inline Vec3 v(const btVector3& a) {
  return {float(a.x()), float(a.y()), float(a.z())};
}
inline btQuaternion q(Quat a) {
  return {a.x, a.y, a.z, a.w};
}
inline Quat q(const btQuaternion& a) {
  return {float(a.x()), float(a.y()), float(a.z()), float(a.w())};
}
inline btTransform tf(Vec3 p, Quat r) {
  return btTransform(q(r), v(p));
}

inline bool finite(Vec3 a) {
  return std::isfinite(a.x) && std::isfinite(a.y) && std::isfinite(a.z);
}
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
  TriggerOverlaps overlaps;
  TriggerOverlaps::Dispatcher dispatcher{&config, overlaps};
  btDbvtBroadphase broadphase;
  btSequentialImpulseConstraintSolver solver;
  btDiscreteDynamicsWorld world{&dispatcher, &broadphase, &solver, &config};

  std::vector<Collider*> colliders;
  std::vector<Rigidbody*> bodies;
  std::vector<Joint*> joints;
  std::vector<WheelCollider*> wheels;
  // Colliders with a collision object of their own (static geometry and triggers), packed so
  // the look at them each step touches little memory; Collider::slot_ is the index.
  struct Standalone {
    Collider* collider;
    const SceneObject* object;
    const Vec3* center;  // the collider's centre offset, null for shapes without one
    uint64_t stamp;      // Transform::currentStamp() when the pose was last read,
    Vec3 centerSeen;     // the centre it was read with,
    int layer;           // and the layer and mask the object was added with
    uint32_t mask;
  };
  std::vector<Standalone> standalones;
  // Leaves that came to or left the broadphase's fixed set since its tree was last rebuilt.
  int fixedChurn = 0;
  int fixedLeavesSeen = 0;
  int stepsSinceTidy = 0;
  void tidyFixedTree();
  // The layer epoch and matrix of the last look at them (the layers are read again on a change).
  uint64_t layerEpochSeen = 0;
  uint32_t masksSeen[layers::kCount] = {};
  std::vector<Collider*> dirtyColliders;
  std::vector<Rigidbody*> dirtyBodies;
  bool topologyChanged = false;

  // Pairs touching after the last step, sorted by key (the pair's instance ids, lower first).
  struct PairState {
    PairKey key;
    Ref<Collider> a, b;
    bool trigger = false;
  };
  std::vector<PairState> pairs;
  std::vector<PairState>::iterator findPair(const PairKey& key) {
    auto it = std::lower_bound(pairs.begin(), pairs.end(), key,
                               [](const PairState& p, const PairKey& k) { return p.key < k; });
    return it != pairs.end() && it->key == key ? it : pairs.end();
  }

  // Contacts gathered after a step: one Touch per pair of colliders, its points contiguous.
  struct Touch {
    PairKey key;
    Collider* a = nullptr;  // lower instance id
    Collider* b = nullptr;
    bool trigger = false;
    uint32_t firstPoint = 0, pointCount = 0;
    Vec3 impulse;           // toward a
    Vec3 relativeVelocity;  // b's velocity relative to a
  };
  enum class Phase : uint8_t { Enter, Stay, Exit };
  struct Event {
    PairKey key;
    Collider* a;
    Collider* b;
    int touch;  // index into touches, -1 for an exit
    bool trigger;
    Phase phase;
  };
  // Open-addressed table from a pair's key to its index in touches; slots hold index + 1.
  struct TouchTable {
    std::vector<uint32_t> slots;
    std::vector<uint32_t> used;
    static uint64_t hash(const PairKey& k) {
      uint64_t h = uint64_t(k.a) * 0x9E3779B97F4A7C15ull ^ (uint64_t(k.b) + 0x632BE59BD9B4E019ull);
      return h ^ (h >> 29);
    }
    void clear() {
      for (uint32_t s : used) slots[s] = 0;
      used.clear();
    }
    // The touch index of key, or an insertion of next (the index a new touch will take).
    uint32_t findOrInsert(const PairKey& key, const std::vector<Touch>& touches, uint32_t next,
                          bool& inserted) {
      if ((used.size() + 1) * 2 > slots.size()) grow(touches);
      const size_t m = slots.size() - 1;
      for (size_t i = hash(key) & m;; i = (i + 1) & m) {
        if (!slots[i]) {
          slots[i] = next + 1;
          used.push_back(uint32_t(i));
          inserted = true;
          return next;
        }
        if (touches[slots[i] - 1].key == key) {
          inserted = false;
          return slots[i] - 1;
        }
      }
    }
    void grow(const std::vector<Touch>& touches) {
      std::vector<uint32_t> old = std::move(used);
      std::vector<uint32_t> oldSlots = std::move(slots);
      slots.assign(std::max<size_t>(64, oldSlots.size() * 2), 0);
      used.clear();
      used.reserve(slots.size() / 2);
      const size_t m = slots.size() - 1;
      for (uint32_t s : old) {
        const uint32_t v = oldSlots[s];
        size_t i = hash(touches[v - 1].key) & m;
        while (slots[i]) i = (i + 1) & m;
        slots[i] = v;
        used.push_back(uint32_t(i));
      }
    }
  };
  struct RawPoint {
    uint32_t touch;
    ContactPoint point;
  };
  // Per-step scratch, kept to spare the allocations.
  TouchTable touchTable;
  std::vector<Touch> touches;
  std::vector<RawPoint> rawPoints;
  std::vector<ContactPoint> points;
  std::vector<uint32_t> touchOrder;
  std::vector<Event> events;
  std::vector<PairState> nextPairs;
  Collision collision;  // reused for the deliveries of one step
  bool delivering = false;
  struct Pose {
    int depth;
    Rigidbody* body;
    Vec3 p;
    Quat r;
  };
  std::vector<Pose> poses;
  // Scratch for registration and flushes, kept so a pool take or return allocates nothing.
  std::vector<Collider*> flushColliders;
  std::vector<Rigidbody*> flushBodies;
  std::vector<Collider*> scratchColliders;
  std::vector<std::pair<Vec3, Quat>> localPoses;
  struct EndedPair {
    Collider* a;
    Collider* b;
    bool trigger;
  };
  std::vector<EndedPair> endedPairs;

  std::set<std::pair<Collider*, Collider*>> ignoredColliders;
  std::set<std::pair<const btCollisionObject*, const btCollisionObject*>> ignoredObjects;

  // Bodies whose pose was written since their last push to Bullet.
  std::vector<Rigidbody*> posed;
  // Triggers awake for the coming step because they moved or are new; the others sleep, so
  // Bullet neither recomputes their bounds nor tests them against sleeping bodies.
  std::vector<Collider*> wokenTriggers;

  // Query scratch, kept to spare the allocations.
  std::vector<btCollisionObject*> candidates;
  std::vector<Collider*> childHits;
  std::vector<std::pair<float, uint32_t>> sortKeys;
  std::vector<RaycastHit> sorted;
  // Cast and overlap shapes by kind and size, reused round the ring.
  struct CastShapeSlot {
    int kind = -1;
    Vec3 size;  // half extents; or radius, half height
    std::unique_ptr<btConvexShape> shape;
  };
  CastShapeSlot castShapes[16];
  int nextCastShape = 0;
};

}  // namespace vg
