// Ray, shape and overlap queries of the physics world.
#include <algorithm>
#include <cmath>
#include <iterator>
#include <memory>
#include <span>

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
// hits kept (all of them, the nearest, or the nearest that fit a buffer).
struct HitCollector {
  Vec3 from, dir;
  float length = 0;
  uint32_t mask = 0;
  bool triggers = true;
  std::vector<RaycastHit>* all = nullptr;
  RaycastHit best;
  bool found = false;
  bool bounded = false;
  std::span<RaycastHit> buffer;
  size_t count = 0;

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
    if (bounded) {
      keepInBuffer(h);
      return false;
    }
    if (all) {
      all->push_back(h);
      return false;
    }
    if (found && fraction >= closest) return false;
    found = true;
    best = h;
    return true;
  }
  // The buffer holds the nearest so far in the order a stable sort of all of them gives: a hit
  // goes after those no farther than it, and off the end when the buffer is full.
  void keepInBuffer(const RaycastHit& h) {
    size_t at = count;
    while (at > 0 && buffer[at - 1].distance > h.distance) --at;
    if (at >= buffer.size()) return;
    const size_t last = std::min(count, buffer.size() - 1);
    for (size_t k = last; k > at; --k) buffer[k] = buffer[k - 1];
    buffer[at] = h;
    if (count < buffer.size()) ++count;
  }
  // Once the buffer is full nothing beyond its farthest hit can get in: the cast may stop there.
  btScalar limit(btScalar closest) const {
    if (!bounded || count < buffer.size() || buffer.empty()) return closest;
    // A hair past it: the distances kept were rounded from Bullet's fractions.
    return std::min(closest, btScalar(buffer[count - 1].distance / length) * btScalar(1.0001));
  }
};

struct RayCallback : btCollisionWorld::RayResultCallback, HitCollector {
  bool needsCollision(btBroadphaseProxy* p) const override {
    if (!proxyPasses(p, mask, triggers)) return false;
    // A body of one shape the ray starts in gives no hit (see addSingleResult): its narrow test
    // is skipped. A ray from inside a figure's own capsule meets it first.
    auto* o = static_cast<const btCollisionObject*>(p->m_clientObject);
    if (o->getUserIndex() != bt::kBody) return true;
    const btCollisionShape* s = o->getCollisionShape();
    if (s->isCompound()) return true;
    auto* c = static_cast<const Collider*>(s->getUserPointer());
    return !(c && c->containsPoint(from));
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
    m_closestHitFraction = limit(m_closestHitFraction);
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
    m_closestHitFraction = limit(m_closestHitFraction);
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

// The first leg of a nearest-hit ray (see PhysicsWorld::raycast).
constexpr float kFirstRayLeg = 16.0f;

// Infinite casts stop somewhere far: Bullet needs an end point.
float clampDistance(float d) {
  return std::min(d, 1.0e5f);
}

bool useTriggers(QueryTriggers t, bool global) {
  return t == QueryTriggers::Collide || (t == QueryTriggers::UseGlobal && global);
}

// The query shape of that kind and size: made on first use, then kept while fewer than the ring's
// size of other sizes came after it.
btConvexShape* makeVolume(PhysicsWorld::Impl& m, const PhysicsWorld::CastVolume& v,
                          btTransform& tf) {
  tf = bt::tf(v.center, v.rotation.normalized());
  const int kind = static_cast<int>(v.shape);
  const Vec3 size =
      v.shape == PhysicsWorld::CastShape::Box
          ? v.halfExtents
          : Vec3{v.radius, v.shape == PhysicsWorld::CastShape::Capsule ? v.halfHeight : 0.0f, 0.0f};
  for (auto& slot : m.castShapes)
    if (slot.kind == kind && slot.size.x == size.x && slot.size.y == size.y &&
        slot.size.z == size.z)
      return slot.shape.get();
  auto& slot = m.castShapes[m.nextCastShape];
  m.nextCastShape = (m.nextCastShape + 1) % int(std::size(m.castShapes));
  slot.kind = kind;
  slot.size = size;
  switch (v.shape) {
    case PhysicsWorld::CastShape::Sphere:
      slot.shape = std::make_unique<btSphereShape>(v.radius);
      break;
    case PhysicsWorld::CastShape::Box:
      slot.shape = std::make_unique<btBoxShape>(bt::v(v.halfExtents));
      break;
    case PhysicsWorld::CastShape::Capsule:
      slot.shape = std::make_unique<btCapsuleShape>(v.radius, 2.0f * v.halfHeight);
      break;
  }
  return slot.shape.get();
}

// Nearest first; hits at one distance keep the order Bullet reported them in. Allocates only
// when the scratch has to grow.
void sortByDistance(std::vector<RaycastHit>& hits, PhysicsWorld::Impl& m) {
  const size_t n = hits.size();
  if (n <= 32) {
    for (size_t i = 1; i < n; ++i) {
      const RaycastHit h = hits[i];
      size_t j = i;
      for (; j > 0 && hits[j - 1].distance > h.distance; --j) hits[j] = hits[j - 1];
      hits[j] = h;
    }
    return;
  }
  auto& keys = m.sortKeys;
  keys.resize(n);
  for (size_t i = 0; i < n; ++i) keys[i] = {hits[i].distance, uint32_t(i)};
  std::sort(keys.begin(), keys.end());
  auto& sorted = m.sorted;
  sorted.resize(n);
  for (size_t i = 0; i < n; ++i) sorted[i] = hits[keys[i].second];
  std::copy(sorted.begin(), sorted.end(), hits.begin());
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
  std::vector<Collider*>& found;
  explicit ChildTest(std::vector<Collider*>& list) : found(list) { found.clear(); }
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
  // Bullet's broadphase walks the whole segment it is given, however near the
  // first hit. A long ray is cast in legs growing fourfold from kFirstRayLeg,
  // each from where the last ended: a shot stopped by a wall 15 m off walks
  // 16 m of the tree, not the whole kilometre. A collider the ray entered in
  // an earlier leg was hit there, so the nearest hit is the same.
  const Vec3 unit = dir.normalized();
  const float length = clampDistance(maxDistance);
  const bool withTriggers = useTriggers(triggers, queriesHitTriggers_);
  float start = 0.0f;
  float leg = kFirstRayLeg;
  for (;;) {
    // No short last leg: within one and a half legs of the end the leg runs to it.
    const float end = length - start <= 1.5f * leg ? length : start + leg;
    RayCallback cb;
    cb.from = origin + unit * start;
    cb.dir = unit;
    cb.length = end - start;
    cb.mask = mask;
    cb.triggers = withTriggers;
    impl_->world.rayTest(bt::v(cb.from), bt::v(origin + unit * end), cb);
    if (cb.found) {
      if (hit) {
        *hit = cb.best;
        hit->distance += start;
      }
      return true;
    }
    if (end >= length) return false;
    start = end;
    leg *= 4.0f;
  }
}

namespace {

// Every hit into out (nearest first) or the nearest that fit into buffer.
int rayQuery(PhysicsWorld::Impl& m, bool globalTriggers, Vec3 origin, Vec3 dir,
             std::vector<RaycastHit>* out, std::span<RaycastHit>* buffer, float maxDistance,
             uint32_t mask, QueryTriggers triggers) {
  RayCallback cb;
  cb.from = origin;
  cb.dir = dir.normalized();
  cb.length = clampDistance(maxDistance);
  cb.mask = mask;
  cb.triggers = useTriggers(triggers, globalTriggers);
  cb.all = out;
  if (buffer) {
    cb.bounded = true;
    cb.buffer = *buffer;
  }
  m.world.rayTest(bt::v(origin), bt::v(origin + cb.dir * cb.length), cb);
  if (buffer) return static_cast<int>(cb.count);
  sortByDistance(*out, m);
  return static_cast<int>(out->size());
}

int sweepQuery(PhysicsWorld::Impl& m, bool globalTriggers, const PhysicsWorld::CastVolume& v,
               Vec3 dir, std::vector<RaycastHit>* out, bool all, std::span<RaycastHit>* buffer,
               float maxDistance, uint32_t mask, QueryTriggers triggers) {
  btTransform from;
  btConvexShape* shape = makeVolume(m, v, from);
  SweepCallback cb;
  cb.from = v.center;
  cb.dir = dir.normalized();
  cb.length = clampDistance(maxDistance);
  cb.mask = mask;
  cb.triggers = useTriggers(triggers, globalTriggers);
  if (all) cb.all = out;
  if (buffer) {
    cb.bounded = true;
    cb.buffer = *buffer;
  }
  btTransform to = from;
  to.setOrigin(bt::v(v.center + cb.dir * cb.length));
  m.world.convexSweepTest(shape, from, to, cb, 0.0f);
  if (buffer) return static_cast<int>(cb.count);
  if (!all && cb.found) out->push_back(cb.best);
  sortByDistance(*out, m);
  return static_cast<int>(out->size());
}

// Where overlap results go: a vector (sorted at the end) or a buffer kept sorted by instance id,
// holding the lowest ids that fit.
struct ColliderSink {
  std::vector<Collider*>* list = nullptr;
  std::span<Collider*> buffer;
  size_t count = 0;

  bool contains(const Collider* c) const {
    if (list) return std::find(list->begin(), list->end(), c) != list->end();
    return std::find(buffer.begin(), buffer.begin() + count, c) != buffer.begin() + count;
  }
  void add(Collider* c) {
    if (list) {
      list->push_back(c);
      return;
    }
    size_t at = count;
    while (at > 0 && buffer[at - 1]->instanceId() > c->instanceId()) --at;
    if (at >= buffer.size()) return;
    const size_t last = std::min(count, buffer.size() - 1);
    for (size_t k = last; k > at; --k) buffer[k] = buffer[k - 1];
    buffer[at] = c;
    if (count < buffer.size()) ++count;
  }
  int finish() {
    if (!list) return static_cast<int>(count);
    std::sort(list->begin(), list->end(),
              [](Collider* a, Collider* b) { return a->instanceId() < b->instanceId(); });
    return static_cast<int>(list->size());
  }
};

int overlapQuery(PhysicsWorld::Impl& m, bool globalTriggers, const PhysicsWorld::CastVolume& v,
                 ColliderSink& out, uint32_t mask, QueryTriggers triggers) {
  const bool withTriggers = useTriggers(triggers, globalTriggers);
  btTransform tf;
  btConvexShape* shape = makeVolume(m, v, tf);
  btVector3 lo, hi;
  shape->getAabb(tf, lo, hi);

  struct Candidates : btBroadphaseAabbCallback {
    uint32_t mask;
    bool triggers;
    std::vector<btCollisionObject*>* list;
    bool process(const btBroadphaseProxy* p) override {
      if (proxyPasses(p, mask, triggers))
        list->push_back(static_cast<btCollisionObject*>(p->m_clientObject));
      return true;
    }
  } cand;
  cand.mask = mask;
  cand.triggers = withTriggers;
  cand.list = &m.candidates;
  m.candidates.clear();
  m.broadphase.aabbTest(lo, hi, cand);

  btCollisionObject query;
  query.setCollisionShape(shape);
  query.setWorldTransform(tf);
  query.setUserIndex(bt::kQuery);
  const bool sphere = v.shape == PhysicsWorld::CastShape::Sphere;
  for (btCollisionObject* obj : m.candidates) {
    const btCollisionShape* s = obj->getCollisionShape();
    const bool compound = s->isCompound();
    const int count = compound ? static_cast<const btCompoundShape*>(s)->getNumChildShapes() : 1;
    bool needBullet = false;
    for (int i = 0; i < count; ++i) {
      Collider* c = bt::colliderOf(obj, compound ? i : -1);
      if (!accept(c, mask, withTriggers)) continue;
      const int quick = sphere ? sphereTouches(c, v.center, v.radius) : -1;
      if (quick == 1)
        out.add(c);
      else if (quick < 0)
        needBullet = true;
    }
    if (!needBullet) continue;
    if (!compound) {
      PairTest t;
      m.world.contactPairTest(&query, obj, t);
      Collider* c = bt::colliderOf(obj, -1);
      if (t.hit && !out.contains(c)) out.add(c);
    } else {
      ChildTest t(m.childHits);
      t.query = &query;
      m.world.contactPairTest(&query, obj, t);
      for (Collider* c : t.found)
        if (accept(c, mask, withTriggers) && !out.contains(c)) out.add(c);
    }
  }
  return out.finish();
}

}  // namespace

int PhysicsWorld::raycastAll(Vec3 origin, Vec3 dir, std::vector<RaycastHit>& out, float maxDistance,
                             uint32_t mask, QueryTriggers triggers) {
  out.clear();
  if (!validQuery(origin, dir, maxDistance, "Physics raycast")) return 0;
  if (maxDistance <= 0) return 0;
  flush();
  return rayQuery(*impl_, queriesHitTriggers_, origin, dir, &out, nullptr, maxDistance, mask,
                  triggers);
}

int PhysicsWorld::raycastInto(Vec3 origin, Vec3 dir, std::span<RaycastHit> out, float maxDistance,
                              uint32_t mask, QueryTriggers triggers) {
  if (!validQuery(origin, dir, maxDistance, "Physics raycast")) return 0;
  if (maxDistance <= 0 || out.empty()) return 0;
  flush();
  return rayQuery(*impl_, queriesHitTriggers_, origin, dir, nullptr, &out, maxDistance, mask,
                  triggers);
}

int PhysicsWorld::shapeCast(const CastVolume& v, Vec3 dir, std::vector<RaycastHit>& out,
                            float maxDistance, uint32_t mask, QueryTriggers triggers, bool all) {
  out.clear();
  if (!validQuery(v.center, dir, maxDistance, "Physics shape cast") || !validVolume(v)) return 0;
  if (maxDistance <= 0) return 0;
  flush();
  return sweepQuery(*impl_, queriesHitTriggers_, v, dir, &out, all, nullptr, maxDistance, mask,
                    triggers);
}

int PhysicsWorld::shapeCastInto(const CastVolume& v, Vec3 dir, std::span<RaycastHit> out,
                                float maxDistance, uint32_t mask, QueryTriggers triggers) {
  if (!validQuery(v.center, dir, maxDistance, "Physics shape cast") || !validVolume(v)) return 0;
  if (maxDistance <= 0 || out.empty()) return 0;
  flush();
  return sweepQuery(*impl_, queriesHitTriggers_, v, dir, nullptr, true, &out, maxDistance, mask,
                    triggers);
}

int PhysicsWorld::overlap(const CastVolume& v, std::vector<Collider*>& out, uint32_t mask,
                          QueryTriggers triggers) {
  out.clear();
  if (!validVolume(v)) return 0;
  flush();
  ColliderSink sink;
  sink.list = &out;
  return overlapQuery(*impl_, queriesHitTriggers_, v, sink, mask, triggers);
}

int PhysicsWorld::overlapInto(const CastVolume& v, std::span<Collider*> out, uint32_t mask,
                              QueryTriggers triggers) {
  if (!validVolume(v)) return 0;
  flush();
  ColliderSink sink;
  sink.buffer = out;
  return overlapQuery(*impl_, queriesHitTriggers_, v, sink, mask, triggers);
}

}  // namespace vg
