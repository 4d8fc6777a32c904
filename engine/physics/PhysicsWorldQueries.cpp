// Ray, shape and overlap queries of the physics world.
#include <algorithm>
#include <cmath>

#include "engine/core/Log.h"
#include "engine/core/SceneObject.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/BulletUtil.h"
#include "engine/physics/CapsuleCollider.h"
#include "engine/physics/Collider.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/Rigidbody.h"
#include "engine/physics/SphereCollider.h"

namespace vg {

namespace {

bool isTriggerObject(const btCollisionObject* o) {
  return o->getUserIndex() == bt::kStandalone &&
         static_cast<const Collider*>(o->getUserPointer())->isTrigger;
}

bool accept(const Collider* c, uint32_t mask, bool triggers) {
  if (!c) return false;
  if (!(mask & (1u << c->object().layer()))) return false;
  return triggers || !c->isTrigger;
}

RaycastHit makeHit(Collider* c, Vec3 point, Vec3 normal, float distance, int triangle) {
  RaycastHit h;
  h.point = point;
  h.normal = normal.normalized();
  h.distance = distance;
  h.collider = c;
  h.rigidbody = c->attachedRigidbody();
  h.layer = c->object().layer();
  h.triangleIndex = triangle;
  return h;
}

// Proxy filter: the group holds the owner's layer bit.
bool proxyPasses(const btBroadphaseProxy* p, uint32_t mask, bool triggers) {
  if (!(static_cast<uint32_t>(p->m_collisionFilterGroup) & mask)) return false;
  auto* o = static_cast<const btCollisionObject*>(p->m_clientObject);
  if (o->getUserIndex() == bt::kQuery) return false;
  return triggers || !isTriggerObject(o);
}

// What the ray and the sweep callbacks share: the query, the filter and the
// hits kept (all of them, or the nearest).
struct HitCollector {
  Vec3 from, dir;
  float length = 0;
  uint32_t mask = 0;
  bool triggers = true;
  std::vector<RaycastHit>* all = nullptr;
  RaycastHit best;
  bool found = false;

  // The collider a Bullet result names (a compound's child by its part index).
  static Collider* colliderHit(const btCollisionObject* obj,
                               const btCollisionWorld::LocalShapeInfo* shape, int& part) {
    part = shape ? shape->m_triangleIndex : -1;
    const bool compound = obj->getCollisionShape()->isCompound();
    Collider* c = bt::colliderOf(obj, compound ? part : -1);
    if (compound) part = -1;
    return c;
  }
  static Vec3 worldNormal(const btCollisionObject* obj, const btVector3& n, bool inWorld) {
    return inWorld ? bt::v(n) : bt::v(obj->getWorldTransform().getBasis() * n);
  }
  // Keeps h; returns true when it became the nearest so far.
  bool keep(const RaycastHit& h, btScalar fraction, btScalar closest) {
    if (all) {
      all->push_back(h);
      return false;
    }
    if (found && fraction >= closest) return false;
    found = true;
    best = h;
    return true;
  }
};

struct RayCallback : btCollisionWorld::RayResultCallback, HitCollector {
  bool needsCollision(btBroadphaseProxy* p) const override {
    return proxyPasses(p, mask, triggers);
  }

  btScalar addSingleResult(btCollisionWorld::LocalRayResult& r, bool normalInWorldSpace) override {
    const btCollisionObject* obj = r.m_collisionObject;
    int part = -1;
    Collider* c = colliderHit(obj, r.m_localShapeInfo, part);
    if (!accept(c, mask, triggers) || c->containsPoint(from)) return m_closestHitFraction;
    const float d = float(r.m_hitFraction) * length;
    const RaycastHit h = makeHit(c, from + dir * d,
                                 worldNormal(obj, r.m_hitNormalLocal, normalInWorldSpace), d, part);
    if (keep(h, r.m_hitFraction, m_closestHitFraction)) {
      m_closestHitFraction = r.m_hitFraction;
      m_collisionObject = obj;
    }
    return m_closestHitFraction;
  }
};

struct SweepCallback : btCollisionWorld::ConvexResultCallback, HitCollector {
  bool needsCollision(btBroadphaseProxy* p) const override {
    return proxyPasses(p, mask, triggers);
  }

  btScalar addSingleResult(btCollisionWorld::LocalConvexResult& r,
                           bool normalInWorldSpace) override {
    const btCollisionObject* obj = r.m_hitCollisionObject;
    int part = -1;
    Collider* c = colliderHit(obj, r.m_localShapeInfo, part);
    // Shapes already overlapping at the start are not hits.
    if (!accept(c, mask, triggers) || r.m_hitFraction <= 1e-5f || c->containsPoint(from))
      return m_closestHitFraction;
    const float d = float(r.m_hitFraction) * length;
    const RaycastHit h = makeHit(c, bt::v(r.m_hitPointLocal),
                                 worldNormal(obj, r.m_hitNormalLocal, normalInWorldSpace), d, part);
    if (keep(h, r.m_hitFraction, m_closestHitFraction)) m_closestHitFraction = r.m_hitFraction;
    return m_closestHitFraction;
  }
};

bool validQuery(Vec3 origin, Vec3 dir, float maxDistance, const char* what) {
  if (!bt::finite(origin) || !bt::finite(dir) || std::isnan(maxDistance)) {
    log::error(std::string(what) + ": origin, direction and distance must be finite numbers");
    return false;
  }
  if (dir.sqrLength() < 1e-12f) {
    log::error(std::string(what) + ": the direction is zero");
    return false;
  }
  return true;
}

// Infinite casts stop somewhere far: Bullet needs an end point.
float clampDistance(float d) {
  return std::min(d, 1.0e5f);
}

bool useTriggers(QueryTriggers t, bool global) {
  return t == QueryTriggers::Collide || (t == QueryTriggers::UseGlobal && global);
}

btConvexShape* makeVolume(const PhysicsWorld::CastVolume& v, btTransform& tf) {
  tf = bt::tf(v.center, v.rotation.normalized());
  switch (v.shape) {
    case PhysicsWorld::CastShape::Sphere:
      return new btSphereShape(v.radius);
    case PhysicsWorld::CastShape::Box:
      return new btBoxShape(bt::v(v.halfExtents));
    case PhysicsWorld::CastShape::Capsule:
      return new btCapsuleShape(v.radius, 2.0f * v.halfHeight);
  }
  return nullptr;
}

bool validVolume(const PhysicsWorld::CastVolume& v) {
  if (!bt::finite(v.center) || !bt::finite(v.rotation) || !std::isfinite(v.radius) ||
      !bt::finite(v.halfExtents) || !std::isfinite(v.halfHeight)) {
    log::error("Physics query: the shape's position, rotation and size must be finite numbers");
    return false;
  }
  const bool bad = v.shape == PhysicsWorld::CastShape::Box
                       ? (v.halfExtents.x < 0 || v.halfExtents.y < 0 || v.halfExtents.z < 0)
                       : v.radius < 0 || v.halfHeight < 0;
  if (bad) {
    log::error("Physics query: the shape's size is negative");
    return false;
  }
  return true;
}

Vec3 closestOnSegment(Vec3 a, Vec3 b, Vec3 p) {
  const Vec3 ab = b - a;
  const float len2 = ab.sqrLength();
  const float t = len2 > 0 ? math::clamp01(dot(p - a, ab) / len2) : 0.0f;
  return a + ab * t;
}

// Exact sphere tests against our own primitives; null when the shape has none.
int sphereTouches(Collider* c, Vec3 p, float r) {
  const Vec3 s = abs(c->transform().lossyScale());
  if (auto* box = dynamic_cast<BoxCollider*>(c)) {
    const Vec3 local = c->shapeRotation().inverse() * (p - c->shapePosition());
    const Vec3 half = scale(box->size, s) * 0.5f;
    const Vec3 q{math::clamp(local.x, -half.x, half.x), math::clamp(local.y, -half.y, half.y),
                 math::clamp(local.z, -half.z, half.z)};
    return (local - q).sqrLength() <= r * r ? 1 : 0;
  }
  if (auto* sph = dynamic_cast<SphereCollider*>(c)) {
    const float sr = sph->radius * std::max({s.x, s.y, s.z});
    return (p - c->shapePosition()).sqrLength() <= (r + sr) * (r + sr) ? 1 : 0;
  }
  if (auto* cap = dynamic_cast<CapsuleCollider*>(c)) {
    const int axis = std::clamp(cap->direction, 0, 2);
    const float cr = cap->radius * std::max(s[(axis + 1) % 3], s[(axis + 2) % 3]);
    const float half = std::max(cr, cap->height * s[axis] * 0.5f) - cr;
    Vec3 a;
    a[axis] = half;
    const Quat q = c->shapeRotation();
    const Vec3 centre = c->shapePosition();
    const Vec3 on = closestOnSegment(centre - q * a, centre + q * a, p);
    return (p - on).sqrLength() <= (r + cr) * (r + cr) ? 1 : 0;
  }
  return -1;
}

struct PairTest : btCollisionWorld::ContactResultCallback {
  bool hit = false;
  btScalar addSingleResult(btManifoldPoint& cp, const btCollisionObjectWrapper*, int, int,
                           const btCollisionObjectWrapper*, int, int) override {
    if (cp.getDistance() <= 0) hit = true;
    return 0;
  }
};

struct ChildTest : btCollisionWorld::ContactResultCallback {
  const btCollisionObject* query = nullptr;
  std::vector<Collider*> found;
  btScalar addSingleResult(btManifoldPoint& cp, const btCollisionObjectWrapper* w0, int, int,
                           const btCollisionObjectWrapper* w1, int, int) override {
    if (cp.getDistance() > 0) return 0;
    const btCollisionObjectWrapper* other = w0->getCollisionObject() == query ? w1 : w0;
    if (Collider* c = bt::colliderOf(other))
      if (std::find(found.begin(), found.end(), c) == found.end()) found.push_back(c);
    return 0;
  }
};

}  // namespace

bool PhysicsWorld::raycast(Vec3 origin, Vec3 dir, RaycastHit* hit, float maxDistance, uint32_t mask,
                           QueryTriggers triggers) {
  if (!validQuery(origin, dir, maxDistance, "Physics raycast")) return false;
  if (maxDistance <= 0) return false;
  flush();
  RayCallback cb;
  cb.from = origin;
  cb.dir = dir.normalized();
  cb.length = clampDistance(maxDistance);
  cb.mask = mask;
  cb.triggers = useTriggers(triggers, queriesHitTriggers_);
  const Vec3 to = origin + cb.dir * cb.length;
  impl_->world.rayTest(bt::v(origin), bt::v(to), cb);
  if (cb.found && hit) *hit = cb.best;
  return cb.found;
}

int PhysicsWorld::raycastAll(Vec3 origin, Vec3 dir, std::vector<RaycastHit>& out, float maxDistance,
                             uint32_t mask, QueryTriggers triggers) {
  out.clear();
  if (!validQuery(origin, dir, maxDistance, "Physics raycast")) return 0;
  if (maxDistance <= 0) return 0;
  flush();
  RayCallback cb;
  cb.from = origin;
  cb.dir = dir.normalized();
  cb.length = clampDistance(maxDistance);
  cb.mask = mask;
  cb.triggers = useTriggers(triggers, queriesHitTriggers_);
  cb.all = &out;
  impl_->world.rayTest(bt::v(origin), bt::v(origin + cb.dir * cb.length), cb);
  // Nearest first, ties in the order found: an insertion sort, which unlike
  // std::stable_sort takes no buffer from the heap (rays are cast every frame).
  for (size_t i = 1; i < out.size(); ++i)
    for (size_t j = i; j > 0 && out[j].distance < out[j - 1].distance; --j)
      std::swap(out[j], out[j - 1]);
  return static_cast<int>(out.size());
}

int PhysicsWorld::shapeCast(const CastVolume& v, Vec3 dir, std::vector<RaycastHit>& out,
                            float maxDistance, uint32_t mask, QueryTriggers triggers, bool all) {
  out.clear();
  if (!validQuery(v.center, dir, maxDistance, "Physics shape cast") || !validVolume(v)) return 0;
  if (maxDistance <= 0) return 0;
  flush();
  btTransform from;
  std::unique_ptr<btConvexShape> shape(makeVolume(v, from));
  SweepCallback cb;
  cb.from = v.center;
  cb.dir = dir.normalized();
  cb.length = clampDistance(maxDistance);
  cb.mask = mask;
  cb.triggers = useTriggers(triggers, queriesHitTriggers_);
  if (all) cb.all = &out;
  btTransform to = from;
  to.setOrigin(bt::v(v.center + cb.dir * cb.length));
  impl_->world.convexSweepTest(shape.get(), from, to, cb, 0.0f);
  if (!all && cb.found) out.push_back(cb.best);
  std::stable_sort(out.begin(), out.end(), [](const RaycastHit& a, const RaycastHit& b) {
    return a.distance < b.distance;
  });
  return static_cast<int>(out.size());
}

int PhysicsWorld::overlap(const CastVolume& v, std::vector<Collider*>& out, uint32_t mask,
                          QueryTriggers triggers) {
  out.clear();
  if (!validVolume(v)) return 0;
  flush();
  const bool withTriggers = useTriggers(triggers, queriesHitTriggers_);
  btTransform tf;
  std::unique_ptr<btConvexShape> shape(makeVolume(v, tf));
  btVector3 lo, hi;
  shape->getAabb(tf, lo, hi);

  struct Candidates : btBroadphaseAabbCallback {
    uint32_t mask;
    bool triggers;
    std::vector<btCollisionObject*> list;
    bool process(const btBroadphaseProxy* p) override {
      if (proxyPasses(p, mask, triggers))
        list.push_back(static_cast<btCollisionObject*>(p->m_clientObject));
      return true;
    }
  } cand;
  cand.mask = mask;
  cand.triggers = withTriggers;
  impl_->broadphase.aabbTest(lo, hi, cand);

  btCollisionObject query;
  query.setCollisionShape(shape.get());
  query.setWorldTransform(tf);
  query.setUserIndex(bt::kQuery);
  const bool sphere = v.shape == CastShape::Sphere;
  for (btCollisionObject* obj : cand.list) {
    const btCollisionShape* s = obj->getCollisionShape();
    const bool compound = s->isCompound();
    const int count = compound ? static_cast<const btCompoundShape*>(s)->getNumChildShapes() : 1;
    bool needBullet = false;
    for (int i = 0; i < count; ++i) {
      Collider* c = bt::colliderOf(obj, compound ? i : -1);
      if (!accept(c, mask, withTriggers)) continue;
      const int quick = sphere ? sphereTouches(c, v.center, v.radius) : -1;
      if (quick == 1)
        out.push_back(c);
      else if (quick < 0)
        needBullet = true;
    }
    if (!needBullet) continue;
    if (!compound) {
      PairTest t;
      impl_->world.contactPairTest(&query, obj, t);
      Collider* c = bt::colliderOf(obj, -1);
      if (t.hit && std::find(out.begin(), out.end(), c) == out.end()) out.push_back(c);
    } else {
      ChildTest t;
      t.query = &query;
      impl_->world.contactPairTest(&query, obj, t);
      for (Collider* c : t.found)
        if (accept(c, mask, withTriggers) && std::find(out.begin(), out.end(), c) == out.end())
          out.push_back(c);
    }
  }
  std::sort(out.begin(), out.end(),
            [](Collider* a, Collider* b) { return a->instanceId() < b->instanceId(); });
  return static_cast<int>(out.size());
}

}  // namespace vg
