#include "engine/physics/TriggerOverlaps.h"

#include <cstdint>

#include "engine/physics/BulletUtil.h"

namespace vg {

namespace {

enum class Kind : uint8_t { Sphere, Capsule, Box, Other };

struct Part {
  Kind kind;
  const btCollisionShape* shape;
  btTransform pose;
  int index;  // the compound child, -1 for a lone shape
};

// A compound of more parts goes through Bullet (the overlaps are kept as bits of one int).
constexpr int kMaxParts = 16;

Kind kindOf(const btCollisionShape* s) {
  const btVector3& scaling = s->getLocalScaling();
  if (scaling.x() != 1 || scaling.y() != 1 || scaling.z() != 1) return Kind::Other;
  switch (s->getShapeType()) {
    case SPHERE_SHAPE_PROXYTYPE: return Kind::Sphere;
    case CAPSULE_SHAPE_PROXYTYPE: return Kind::Capsule;
    case BOX_SHAPE_PROXYTYPE: return Kind::Box;
    default: return Kind::Other;
  }
}

// The object's shapes as parts; false when one is of another kind or there are too many.
bool partsOf(const btCollisionObject* o, Part* out, int& n) {
  const btCollisionShape* s = o->getCollisionShape();
  if (!s) return false;
  if (s->isCompound()) {
    auto* cs = static_cast<const btCompoundShape*>(s);
    n = cs->getNumChildShapes();
    if (n > kMaxParts) return false;
    for (int i = 0; i < n; ++i) {
      const btCollisionShape* child = cs->getChildShape(i);
      const Kind k = kindOf(child);
      if (k == Kind::Other) return false;
      out[i] = {k, child, o->getWorldTransform() * cs->getChildTransform(i), i};
    }
    return true;
  }
  const Kind k = kindOf(s);
  if (k == Kind::Other) return false;
  out[0] = {k, s, o->getWorldTransform(), -1};
  n = 1;
  return true;
}

// How far a sphere at c of radius r is from the part (negative: how deep it is in), the way
// Bullet's sphere tests measure it.
btScalar sphereDistance(const btVector3& c, btScalar r, const Part& p) {
  switch (p.kind) {
    case Kind::Sphere: {
      const auto* s = static_cast<const btSphereShape*>(p.shape);
      return (c - p.pose.getOrigin()).length() - r - s->getRadius();
    }
    case Kind::Capsule: {
      const auto* s = static_cast<const btCapsuleShape*>(p.shape);
      const btVector3 axis = p.pose.getBasis().getColumn(s->getUpAxis());
      const btScalar h = s->getHalfHeight();
      const btScalar t = btClamped((c - p.pose.getOrigin()).dot(axis), -h, h);
      return (c - (p.pose.getOrigin() + axis * t)).length() - r - s->getRadius();
    }
    case Kind::Box: {
      // The box less its margin, rounded by the margin.
      const auto* s = static_cast<const btBoxShape*>(p.shape);
      const btVector3& half = s->getHalfExtentsWithoutMargin();
      const btVector3 local = p.pose.invXform(c);
      btVector3 q = local;
      q.setMax(-half);
      q.setMin(half);
      return (local - q).length() - r - s->getMargin();
    }
    case Kind::Other: break;
  }
  return BT_LARGE_FLOAT;
}

bool isTrigger(const btCollisionObject* o) {
  return o->getUserIndex() == bt::kStandalone &&
         (o->getCollisionFlags() & btCollisionObject::CF_NO_CONTACT_RESPONSE);
}

}  // namespace

TriggerOverlaps::Dispatcher::Dispatcher(btCollisionConfiguration* config,
                                        TriggerOverlaps& overlaps)
    : btCollisionDispatcher(config), overlaps(overlaps) {
  setNearCallback(&TriggerOverlaps::nearCallback);
}

void TriggerOverlaps::nearCallback(btBroadphasePair& pair, btCollisionDispatcher& dispatcher,
                                   const btDispatcherInfo& info) {
  auto& self = static_cast<Dispatcher&>(dispatcher).overlaps;
  // The broadphase keeps leaves wider than the shapes: a pair whose own bounds are apart has
  // nothing within contact distance, and its narrow test is skipped.
  const btBroadphaseProxy* a = pair.m_pProxy0;
  const btBroadphaseProxy* b = pair.m_pProxy1;
  if (!TestAabbAgainstAabb2(a->m_aabbMin, a->m_aabbMax, b->m_aabbMin, b->m_aabbMax)) {
    if (dispatcher.needsCollision(static_cast<const btCollisionObject*>(a->m_clientObject),
                                  static_cast<const btCollisionObject*>(b->m_clientObject)))
      pair.m_internalTmpValue = 0;  // a shape-decided trigger pair no longer overlaps
    if (pair.m_algorithm) {
      self.manifolds.resize(0);
      pair.m_algorithm->getAllContactManifolds(self.manifolds);
      for (int i = 0; i < self.manifolds.size(); ++i)
        if (self.manifolds[i]->getNumContacts() > 0) self.manifolds[i]->clearManifold();
    }
    return;
  }
  if (!self.handle(pair, dispatcher)) btCollisionDispatcher::defaultNearCallback(pair, dispatcher, info);
}

bool TriggerOverlaps::handle(btBroadphasePair& pair, btCollisionDispatcher& dispatcher) {
  const auto* o0 = static_cast<const btCollisionObject*>(pair.m_pProxy0->m_clientObject);
  const auto* o1 = static_cast<const btCollisionObject*>(pair.m_pProxy1->m_clientObject);
  if (!isTrigger(o0) && !isTrigger(o1)) return false;
  Part p0[kMaxParts], p1[kMaxParts];
  int n0 = 0, n1 = 0;
  if (!partsOf(o0, p0, n0) || !partsOf(o1, p1, n1)) return false;
  // One side a lone sphere, measured against each part of the other.
  const bool loneFirst = n0 == 1 && p0[0].kind == Kind::Sphere;
  if (!loneFirst && !(n1 == 1 && p1[0].kind == Kind::Sphere)) return false;
  if (pair.m_algorithm) {
    // Found by Bullet's pipeline before (a shape changed): its manifold goes.
    pair.m_algorithm->~btCollisionAlgorithm();
    dispatcher.freeCollisionAlgorithm(pair.m_algorithm);
    pair.m_algorithm = nullptr;
  }
  const btCollisionObject* lone = loneFirst ? o0 : o1;
  const btCollisionObject* many = loneFirst ? o1 : o0;
  const Part& sphere = loneFirst ? p0[0] : p1[0];
  const Part* parts = loneFirst ? p1 : p0;
  const int count = loneFirst ? n1 : n0;
  // Both sides asleep: the pair is not looked at and keeps its last overlaps, as a manifold would.
  uint32_t bits = uint32_t(pair.m_internalTmpValue);
  if (dispatcher.needsCollision(o0, o1)) {
    bits = 0;
    const btVector3 c = sphere.pose.getOrigin();
    const btScalar r = static_cast<const btSphereShape*>(sphere.shape)->getRadius();
    for (int i = 0; i < count; ++i)
      if (sphereDistance(c, r, parts[i]) <= 0) bits |= 1u << i;
    pair.m_internalTmpValue = int(bits);
  }
  if (!bits) return true;
  Collider* a = bt::colliderOf(lone, sphere.index);
  for (int i = 0; i < count; ++i) {
    if (!(bits & (1u << i))) continue;
    Collider* b = bt::colliderOf(many, parts[i].index);
    if (loneFirst)
      found.push_back({a, b});
    else
      found.push_back({b, a});
  }
  return true;
}

}  // namespace vg
