#include "engine/physics/PhysicsWorld.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>

#include "engine/core/Layers.h"
#include "engine/core/Log.h"
#include "engine/core/SceneObject.h"
#include "engine/physics/BulletArena.h"
#include "engine/physics/BulletUtil.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Joint.h"
#include "engine/physics/Rigidbody.h"
#include "engine/physics/WheelCollider.h"

namespace vg {

namespace bt {

Collider* colliderOf(const btCollisionObject* obj, int childIndex) {
  const btCollisionShape* s = obj ? obj->getCollisionShape() : nullptr;
  if (!s) return nullptr;
  if (s->isCompound()) {
    auto* cs = static_cast<const btCompoundShape*>(s);
    if (childIndex >= 0 && childIndex < cs->getNumChildShapes())
      return static_cast<Collider*>(cs->getChildShape(childIndex)->getUserPointer());
    if (cs->getNumChildShapes() == 1)
      return static_cast<Collider*>(cs->getChildShape(0)->getUserPointer());
    return nullptr;
  }
  return static_cast<Collider*>(s->getUserPointer());
}

Collider* colliderOf(const btCollisionObjectWrapper* w) {
  if (auto* c = static_cast<Collider*>(w->getCollisionShape()->getUserPointer())) return c;
  return colliderOf(w->getCollisionObject(), w->m_index);
}

Rigidbody* bodyOf(const btCollisionObject* obj) {
  if (obj->getUserIndex() == kBody) return static_cast<Rigidbody*>(obj->getUserPointer());
  if (obj->getUserIndex() == kStandalone)
    return static_cast<Collider*>(obj->getUserPointer())->attachedRigidbody();
  return nullptr;
}

}  // namespace bt

namespace {

// Surfaces combine by their materials' rules; Bullet asks when a point is new.
bool contactAdded(btManifoldPoint& cp, const btCollisionObjectWrapper* w0, int, int,
                  const btCollisionObjectWrapper* w1, int, int) {
  Collider* a = bt::colliderOf(w0);
  Collider* b = bt::colliderOf(w1);
  if (!a || !b) return false;
  const PhysicMaterial& ma = a->sharedMaterial();
  const PhysicMaterial& mb = b->sharedMaterial();
  cp.m_combinedFriction = PhysicMaterial::combine(ma.dynamicFriction, mb.dynamicFriction,
                                                  ma.frictionCombine, mb.frictionCombine);
  cp.m_combinedRestitution =
      PhysicMaterial::combine(ma.bounciness, mb.bounciness, ma.bounceCombine, mb.bounceCombine);
  return false;
}

int groupOf(int layer) {
  return static_cast<int>(1u << layer);
}
int maskOf(int layer) {
  return static_cast<int>(layers::collisionMask(layer));
}

// Rotations are compared by their components (q and -q being one rotation). A test of the dot
// product against 1 - 1e-7 sat below float rounding: for a quaternion a hair off unit length the
// pose never matched itself, so resting bodies looked teleported every step and never slept.
bool samePose(Vec3 a, Quat qa, Vec3 b, Quat qb) {
  if ((a - b).sqrLength() >= 1e-8f) return false;
  const float s = Quat::dot(qa, qb) < 0 ? -1.0f : 1.0f;
  const float dx = qa.x - s * qb.x, dy = qa.y - s * qb.y, dz = qa.z - s * qb.z,
              dw = qa.w - s * qb.w;
  return dx * dx + dy * dy + dz * dz + dw * dw < 1e-10f;
}

// A standalone collider's object changed layer (or the layer matrix changed): back into the
// broadphase with the new group and mask.
void relayer(PhysicsWorld::Impl& impl, PhysicsWorld::Impl::Standalone& s, int layer,
             uint32_t mask) {
  btCollisionObject* obj = s.collider->bulletObject();  // its own object
  impl.world.removeCollisionObject(obj);
  s.layer = layer;
  s.mask = mask;
  impl.world.addCollisionObject(obj, groupOf(layer), static_cast<int>(mask));
}

// A moving body's or trigger's leaf in the broadphase is kept this much wider than its bounds
// (Bullet's own margin is 0.05 m): a walker and the sensor it carries then look for new
// neighbours every few steps instead of every step. The few extra pairs cost little: a pair
// whose own bounds are apart skips its narrow test (see TriggerOverlaps).
constexpr btScalar kMovingSlack = 0.25f;
constexpr int kTidyEverySteps = 100;

constexpr float kTouchDistance =
    0.01f;  // Bullet keeps points a little apart; count those as touching

}  // namespace

// The broadphase's fixed set (the city's static geometry, and whatever came to rest) grows by
// one insertion after another as sectors come and go and things stop, which leaves its tree deep
// and its boxes overlapping: a short ray walked some 70 nodes of it, against about 40 once rebuilt.
// It is rebuilt whole from the top down (about 0.3 ms for the demo city) on the step after an
// eighth of it came or went, and otherwise every two seconds while anything changed.
void PhysicsWorld::Impl::tidyFixedTree() {
  btDbvt& fixed = broadphase.m_sets[1];
  // Bullet moves resting leaves over in the pair pass, and then counts the set afresh.
  const bool moved = broadphase.m_fixedleft == fixed.m_leaves && fixed.m_leaves > 0;
  fixedChurn += std::abs(fixed.m_leaves - fixedLeavesSeen) + (moved ? 1 : 0);
  fixedLeavesSeen = fixed.m_leaves;
  ++stepsSinceTidy;
  const bool many = fixedChurn >= std::max(16, fixed.m_leaves / 8);
  if (!many && (fixedChurn == 0 || stepsSinceTidy < kTidyEverySteps)) return;
  fixed.optimizeTopDown(8);
  fixedChurn = 0;
  stepsSinceTidy = 0;
}

PhysicsWorld::Impl::Impl() {
  gDbvtMargin = kMovingSlack;
  world.setGravity(btVector3(0, -9.81f, 0));
  world.getPairCache()->setOverlapFilterCallback(this);
  world.getSolverInfo().m_numIterations = 10;
  // Static geometry is refreshed by us when it moves; Bullet need not redo 2,000 bounds a step.
  world.setForceUpdateAllAabbs(false);
  gContactAddedCallback = contactAdded;
}

PhysicsWorld::Impl::~Impl() = default;

bool PhysicsWorld::Impl::needBroadphaseCollision(btBroadphaseProxy* p0,
                                                 btBroadphaseProxy* p1) const {
  if (!(p0->m_collisionFilterGroup & p1->m_collisionFilterMask) ||
      !(p1->m_collisionFilterGroup & p0->m_collisionFilterMask))
    return false;
  auto* o0 = static_cast<const btCollisionObject*>(p0->m_clientObject);
  auto* o1 = static_cast<const btCollisionObject*>(p1->m_clientObject);
  if (!o0->getUserIndex2() && !o1->getUserIndex2()) return false;
  // A body's own parts never meet, the triggers riding on it included.
  if (o0->getUserIndex2() && o1->getUserIndex2()) {
    Rigidbody* b0 = bt::bodyOf(o0);
    if (b0 && b0 == bt::bodyOf(o1)) return false;
  }
  if (!ignoredObjects.empty() && ignoredObjects.count({std::min(o0, o1), std::max(o0, o1)}))
    return false;
  return true;
}

namespace {
// Bullet's memory comes from its arena before the world's first object is made.
std::unique_ptr<PhysicsWorld::Impl> makeImpl() {
  BulletArena::install();
  return std::make_unique<PhysicsWorld::Impl>();
}
}  // namespace

PhysicsWorld::PhysicsWorld(Engine& engine) : engine_(engine), impl_(makeImpl()) {}

PhysicsWorld::~PhysicsWorld() {
  // Components normally leave first; whatever is left only loses its Bullet side.
  for (Joint* j : impl_->joints) {
    if (j->constraint_) {
      impl_->world.removeConstraint(j->constraint_);
      delete j->constraint_;
      j->constraint_ = nullptr;
    }
    j->world_ = nullptr;
  }
  for (WheelCollider* w : impl_->wheels) w->world_ = nullptr;
  for (Collider* c : impl_->colliders) {
    if (c->standalone_) {
      impl_->world.removeCollisionObject(c->standalone_);
      delete c->standalone_;
      c->standalone_ = nullptr;
    }
    c->slot_ = -1;
    c->listIndex_ = -1;
    c->world_ = nullptr;
  }
  for (Rigidbody* b : impl_->bodies) {
    if (b->body_) {
      if (b->inWorld_) impl_->world.removeRigidBody(b->body_);
      delete b->body_;
      delete b->compound_;
      b->body_ = nullptr;
      b->compound_ = nullptr;
    }
    b->world_ = nullptr;
    b->riders_.clear();
    b->childBodies_.clear();
    b->parentBody_ = nullptr;
    b->posePending_ = false;
  }
  for (Collider* c : impl_->colliders) {
    c->woken_ = false;
    delete c->shape_;
    c->shape_ = nullptr;
  }
}

Vec3 PhysicsWorld::gravity() const {
  return bt::v(impl_->world.getGravity());
}

void PhysicsWorld::setGravity(Vec3 g) {
  if (!bt::finite(g)) {
    log::error("Physics gravity must be finite; kept the old value");
    return;
  }
  impl_->world.setGravity(bt::v(g));
  for (Rigidbody* b : impl_->bodies)
    if (b->body_ && b->useGravity && !b->isKinematic) {
      b->body_->setGravity(bt::v(g));
      b->body_->activate(true);
    }
}

// ---- registration -------------------------------------------------------

void PhysicsWorld::addCollider(Collider* c) {
  c->world_ = this;
  c->listIndex_ = int(impl_->colliders.size());
  impl_->colliders.push_back(c);
  colliderChanged(c);
}

void PhysicsWorld::colliderChanged(Collider* c) {
  if (!c->dirty_) {
    c->dirty_ = true;
    impl_->dirtyColliders.push_back(c);
  }
}

void PhysicsWorld::removeCollider(Collider* c) {
  endPairsOf(c);
  // Between a step and its contact pass (a broken joint's callback): its overlaps are dropped.
  std::erase_if(impl_->overlaps.found,
                [c](const TriggerOverlaps::Found& f) { return f.a == c || f.b == c; });
  // Swap with the last: the list's order means nothing, and a city switches hundreds at once.
  auto& all = impl_->colliders;
  if (c->listIndex_ >= 0 && size_t(c->listIndex_) < all.size() && all[size_t(c->listIndex_)] == c) {
    all[size_t(c->listIndex_)] = all.back();
    all[size_t(c->listIndex_)]->listIndex_ = c->listIndex_;
    all.pop_back();
  }
  c->listIndex_ = -1;
  if (c->dirty_) std::erase(impl_->dirtyColliders, c);
  c->dirty_ = false;
  dropStandalone(c);
  if (Rigidbody* b = c->attached_) {
    detachShape(b, c);
    std::erase(b->colliders_, c);
    if (b->world_) bodyChanged(b);
  }
  c->attached_ = nullptr;
  c->childIndex_ = -1;
  spareShape(c);
  for (auto it = impl_->ignoredColliders.begin(); it != impl_->ignoredColliders.end();)
    it = (it->first == c || it->second == c) ? impl_->ignoredColliders.erase(it) : std::next(it);
  c->world_ = nullptr;
  impl_->topologyChanged = true;
}

void PhysicsWorld::addBody(Rigidbody* b) {
  b->world_ = this;
  impl_->bodies.push_back(b);
  if (!b->body_) {
    // A body enabled again takes its kept Bullet objects, the body made afresh in its own storage.
    b->compound_ = std::exchange(b->spareCompound_, nullptr);
    if (!b->compound_) b->compound_ = new btCompoundShape(true, 4);
    btRigidBody::btRigidBodyConstructionInfo info(b->mass, nullptr, b->compound_);
    if (btRigidBody* kept = std::exchange(b->spareBody_, nullptr)) {
      kept->~btRigidBody();
      b->body_ = new (kept) btRigidBody(info);
    } else {
      b->body_ = new btRigidBody(info);
    }
    b->body_->setUserPointer(b);
    b->body_->setUserIndex(bt::kBody);
    b->body_->setUserIndex2(1);
    b->body_->setCollisionFlags(b->body_->getCollisionFlags() |
                                btCollisionObject::CF_CUSTOM_MATERIAL_CALLBACK);
  }
  // Colliders below it that were static (or on a body further up) join it.
  markCollidersBelow(b->transform());
  bodyChanged(b);
  for (Joint* j : impl_->joints) j->dirty_ = true;
}

void PhysicsWorld::bodyChanged(Rigidbody* b) {
  if (!b->dirty_) {
    b->dirty_ = true;
    impl_->dirtyBodies.push_back(b);
  }
}

void PhysicsWorld::removeBody(Rigidbody* b) {
  for (Joint* j : impl_->joints)
    if (j->builtSelf_ == b || j->builtOther_ == b) {
      if (j->constraint_) {
        impl_->world.removeConstraint(j->constraint_);
        delete j->constraint_;
        j->constraint_ = nullptr;
      }
      j->builtSelf_ = j->builtOther_ = nullptr;
      j->dirty_ = true;
    }
  std::erase(impl_->bodies, b);
  if (b->dirty_) std::erase(impl_->dirtyBodies, b);
  b->dirty_ = false;
  if (b->posePending_) std::erase(impl_->posed, b);
  b->posePending_ = false;
  // The bodies below now hang under the one above.
  for (Rigidbody* child : b->childBodies_) {
    child->parentBody_ = b->parentBody_;
    if (b->parentBody_) b->parentBody_->childBodies_.push_back(child);
  }
  b->childBodies_.clear();
  if (b->parentBody_) std::erase(b->parentBody_->childBodies_, b);
  b->parentBody_ = nullptr;
  if (b->inWorld_) impl_->world.removeRigidBody(b->body_);
  b->inWorld_ = false;
  // Walked from a scratch list (exits may call back into the world); the body's own lists keep
  // their room for the next enable.
  std::vector<Collider*> cols = std::move(impl_->scratchColliders);
  cols.assign(b->colliders_.begin(), b->colliders_.end());
  b->colliders_.clear();
  for (Collider* c : cols) {
    endPairsOf(c);
    detachShape(b, c);
    c->attached_ = nullptr;
    c->childIndex_ = -1;
    colliderChanged(c);
  }
  // Triggers riding on it now stand alone.
  cols.assign(b->riders_.begin(), b->riders_.end());
  b->riders_.clear();
  for (Collider* c : cols) {
    c->attached_ = nullptr;
    colliderChanged(c);
  }
  cols.clear();
  impl_->scratchColliders = std::move(cols);
  // The Bullet body and compound stay with the component for its next enable.
  delete b->spareBody_;
  delete b->spareCompound_;
  b->spareBody_ = std::exchange(b->body_, nullptr);
  b->spareCompound_ = std::exchange(b->compound_, nullptr);
  b->world_ = nullptr;
  impl_->topologyChanged = true;
}

void PhysicsWorld::addJoint(Joint* j) {
  j->world_ = this;
  j->dirty_ = true;
  impl_->joints.push_back(j);
}

void PhysicsWorld::removeJoint(Joint* j) {
  if (j->constraint_) {
    impl_->world.removeConstraint(j->constraint_);
    delete j->constraint_;
    j->constraint_ = nullptr;
  }
  j->builtSelf_ = j->builtOther_ = nullptr;
  std::erase(impl_->joints, j);
  j->world_ = nullptr;
}

void PhysicsWorld::addWheel(WheelCollider* w) {
  w->world_ = this;
  impl_->wheels.push_back(w);
}

void PhysicsWorld::removeWheel(WheelCollider* w) {
  std::erase(impl_->wheels, w);
  w->world_ = nullptr;
  w->grounded_ = false;
}

// ---- building -----------------------------------------------------------

// A body made of one collider uses its shape directly; take it back before the shape goes.
void PhysicsWorld::detachShape(Rigidbody* b, Collider* c) {
  if (!b->body_ || !c->shape_) return;
  if (b->body_->getCollisionShape() == c->shape_) b->body_->setCollisionShape(b->compound_);
  b->compound_->removeChildShape(c->shape_);
}

// Off the world: the shape is kept for the next enable, with the numbers it was built from. One
// that is not a function of a few numbers (a mesh, over the collider's own data) goes at once.
void PhysicsWorld::spareShape(Collider* c) {
  if (!c->shape_) return;
  delete c->spareShape_;
  c->spareShape_ = nullptr;
  if (!c->builtKeyed_) {
    delete std::exchange(c->shape_, nullptr);
    return;
  }
  c->spareShape_ = std::exchange(c->shape_, nullptr);
  c->spareKey_ = c->builtKey_;
  c->spareKeyed_ = c->builtKeyed_;
  c->builtKeyed_ = false;
}

// The shape for the collider at builtScale_: the one it has or the kept one when built from the
// same numbers, else a new one.
void PhysicsWorld::takeShape(Collider* c) {
  Collider::ShapeKey key{};
  const bool keyed = c->shapeKey(c->builtScale_, key);
  if (!c->shape_ && c->spareShape_) {
    c->shape_ = std::exchange(c->spareShape_, nullptr);
    c->builtKey_ = c->spareKey_;
    c->builtKeyed_ = c->spareKeyed_;
  }
  if (c->shape_ && keyed && c->builtKeyed_ && c->builtKey_ == key) return;
  delete c->shape_;
  c->shape_ = c->buildShape(c->builtScale_);
  c->shape_->setUserPointer(c);
  c->builtKey_ = key;
  c->builtKeyed_ = keyed;
}

// Marks every collider of this world on the object and below, inactive ones included.
void PhysicsWorld::markCollidersBelow(Transform& t) {
  for (const auto& comp : t.object().components())
    if (auto* c = dynamic_cast<Collider*>(comp.get()))
      if (c->world_ == this) colliderChanged(c);
  for (Transform* child : t.children()) markCollidersBelow(*child);
}

static Vec3 absScale(const Transform& t) {
  return abs(t.lossyScale());
}

// The nearest body up the hierarchy, found by its type record (Rigidbody is final): cheaper than
// a cast per component per ancestor when a city switches hundreds of colliders at once.
static Rigidbody* findBody(Collider* c) {
  const TypeInfo& bodyType = Rigidbody::staticType();
  for (const Transform* t = &c->transform(); t; t = t->parent())
    if (auto* rb = static_cast<Rigidbody*>(t->object().getComponent(bodyType)))
      return rb->bulletBody() && rb->isActiveAndEnabled() ? rb : nullptr;
  return nullptr;
}

void PhysicsWorld::resolveAttachment(Collider* c) {
  Rigidbody* rb = findBody(c);
  Rigidbody* old = c->attached_;
  const bool wasChild =
      old && std::find(old->colliders_.begin(), old->colliders_.end(), c) != old->colliders_.end();
  if (wasChild) {
    detachShape(old, c);
    std::erase(old->colliders_, c);
    c->childIndex_ = -1;
    if (old->world_) bodyChanged(old);
  }
  if (old && c->standalone_) std::erase(old->riders_, c);
  c->attached_ = rb;
  c->builtScale_ = absScale(c->transform());
  takeShape(c);
  c->builtTrigger_ = c->isTrigger;
  if (rb && !c->isTrigger) {
    dropStandalone(c);
    rb->colliders_.push_back(c);
    bodyChanged(rb);
  } else {
    buildStandalone(c);
  }
  impl_->topologyChanged = true;
}

void PhysicsWorld::dropStandalone(Collider* c) {
  if (!c->standalone_) return;
  if (c->attached_) std::erase(c->attached_->riders_, c);
  if (c->woken_) std::erase(impl_->wokenTriggers, c);
  c->woken_ = false;
  auto& slots = impl_->standalones;
  if (c->slot_ >= 0) {
    const size_t i = size_t(c->slot_);
    if (i + 1 < slots.size()) {
      slots[i] = slots.back();
      slots[i].collider->slot_ = int(i);
    }
    slots.pop_back();
    c->slot_ = -1;
  }
  impl_->world.removeCollisionObject(c->standalone_);
  delete c->spareObject_;
  c->spareObject_ = c->standalone_;
  c->standalone_ = nullptr;
}

void PhysicsWorld::buildStandalone(Collider* c) {
  btCollisionObject* obj = c->standalone_;
  if (obj) {
    impl_->world.removeCollisionObject(obj);
  } else {
    if (c->spareObject_) {
      // The object it stood alone with before, made afresh in its own storage.
      obj = std::exchange(c->spareObject_, nullptr);
      obj->~btCollisionObject();
      new (obj) btCollisionObject;
    } else {
      obj = new btCollisionObject;
    }
    obj->setUserPointer(c);
    obj->setUserIndex(bt::kStandalone);
    c->standalone_ = obj;
  }
  obj->setCollisionShape(c->shape_);
  int flags = btCollisionObject::CF_CUSTOM_MATERIAL_CALLBACK;
  if (c->isTrigger)
    flags |= btCollisionObject::CF_NO_CONTACT_RESPONSE | btCollisionObject::CF_KINEMATIC_OBJECT;
  else
    flags |= btCollisionObject::CF_STATIC_OBJECT;
  obj->setCollisionFlags(flags);
  obj->forceActivationState(ISLAND_SLEEPING);
  if (c->isTrigger) wakeTrigger(c);
  if (c->attached_ && std::find(c->attached_->riders_.begin(), c->attached_->riders_.end(), c) ==
                          c->attached_->riders_.end())
    c->attached_->riders_.push_back(c);
  obj->setUserIndex2(c->attached_ ? 1 : 0);
  obj->setFriction(c->material.dynamicFriction);
  obj->setRestitution(c->material.bounciness);
  c->cachedPos_ = c->shapePosition();
  c->cachedRot_ = c->shapeRotation();
  if (!bt::finite(c->cachedPos_) || !bt::finite(c->cachedRot_)) {
    log::error("Collider has a non-finite position; placed at the origin", &c->object());
    c->cachedPos_ = Vec3::zero();
    c->cachedRot_ = Quat::identity();
  }
  obj->setWorldTransform(bt::tf(c->cachedPos_, c->cachedRot_));
  obj->setInterpolationWorldTransform(obj->getWorldTransform());
  if (c->slot_ < 0) {
    c->slot_ = int(impl_->standalones.size());
    impl_->standalones.push_back({c, &c->object(), c->centerField(), 0, Vec3::zero(), 0, 0});
  }
  Impl::Standalone& slot = impl_->standalones[size_t(c->slot_)];
  slot.stamp = Transform::currentStamp();
  slot.centerSeen = c->centerOffset();
  slot.layer = c->object().layer();
  slot.mask = static_cast<uint32_t>(maskOf(slot.layer)) & ~c->excludeLayers;
  impl_->world.addCollisionObject(obj, groupOf(slot.layer), static_cast<int>(slot.mask));
}

static float shapeVolume(const btCollisionShape* s) {
  btVector3 lo, hi;
  s->getAabb(btTransform::getIdentity(), lo, hi);
  const btVector3 d = hi - lo;
  return std::max(1e-6f, float(d.x() * d.y() * d.z()));
}

void PhysicsWorld::rebuildBody(Rigidbody* b) {
  if (b->inWorld_) impl_->world.removeRigidBody(b->body_);
  b->inWorld_ = false;
  btCompoundShape* cs = b->compound_;
  while (cs->getNumChildShapes() > 0) cs->removeChildShapeByIndex(cs->getNumChildShapes() - 1);

  auto& cols = b->colliders_;
  std::sort(cols.begin(), cols.end(),
            [](Collider* x, Collider* y) { return x->instanceId() < y->instanceId(); });
  Transform& t = b->transform();
  const Vec3 bodyPos = t.position();
  const Quat bodyRot = t.rotation();
  const Quat inv = bodyRot.inverse();
  auto& local = impl_->localPoses;
  local.clear();
  Vec3 weighted;
  float total = 0;
  for (Collider* c : cols) {
    const Vec3 lp = inv * (c->shapePosition() - bodyPos);
    const Quat lr = (inv * c->shapeRotation()).normalized();
    local.emplace_back(lp, lr);
    const float vol = shapeVolume(c->shape_);
    weighted += lp * vol;
    total += vol;
  }
  if (!b->comOverride_) b->com_ = total > 0 ? weighted / total : Vec3::zero();
  // One collider centred on the mass centre needs no compound (compound pairs cost several times
  // more).
  const bool direct = cols.size() == 1 && (local[0].first - b->com_).sqrLength() < 1e-10f &&
                      std::fabs(local[0].second.w) > 1.0f - 1e-7f && !cols[0]->shape_->isConcave();
  for (size_t i = 0; i < cols.size() && !direct; ++i) {
    cols[i]->childIndex_ = static_cast<int>(i);
    cs->addChildShape(bt::tf(local[i].first - b->com_, local[i].second), cols[i]->shape_);
  }
  if (direct) cols[0]->childIndex_ = 0;
  cs->recalculateLocalAabb();
  b->body_->setCollisionShape(direct ? static_cast<btCollisionShape*>(cols[0]->shape_) : cs);
  b->depth_ = 0;
  for (Transform* p = t.parent(); p; p = p->parent()) ++b->depth_;
  Rigidbody* above = nullptr;
  const TypeInfo& bodyType = Rigidbody::staticType();
  for (Transform* p = t.parent(); p && !above; p = p->parent())
    if (auto* rb = static_cast<Rigidbody*>(p->object().getComponent(bodyType)))
      if (rb->world_ == this && rb->isActiveAndEnabled()) above = rb;
  if (above != b->parentBody_) {
    if (b->parentBody_) std::erase(b->parentBody_->childBodies_, b);
    b->parentBody_ = above;
    if (above) above->childBodies_.push_back(b);
  }

  b->body_->setWorldTransform(bt::tf(bodyPos + bodyRot * b->com_, bodyRot));
  b->body_->setInterpolationWorldTransform(b->body_->getWorldTransform());
  b->lastPos_ = bodyPos;
  b->lastRot_ = bodyRot;
  b->applyMassProps();
  b->cachedLayer_ = b->object().layer();
  const int mask = cols.empty() ? 0 : maskOf(b->cachedLayer_);
  impl_->world.addRigidBody(b->body_, groupOf(b->cachedLayer_), mask);
  b->inWorld_ = true;
  b->applyFlags();
  b->body_->activate(true);
  for (Joint* j : impl_->joints)
    if (j->builtSelf_ == b || j->builtOther_ == b) j->dirty_ = true;
}

void PhysicsWorld::refreshIgnored() {
  impl_->ignoredObjects.clear();
  for (auto [a, b] : impl_->ignoredColliders) {
    const btCollisionObject* oa = a->bulletObject();
    const btCollisionObject* ob = b->bulletObject();
    if (oa && ob && oa != ob) impl_->ignoredObjects.insert({std::min(oa, ob), std::max(oa, ob)});
  }
}

void PhysicsWorld::flush() {
  if (!impl_->dirtyColliders.empty() || !impl_->dirtyBodies.empty()) {
    // A collider can land on a body that is itself still dirty; the body pass picks it up.
    // The lists trade places with scratch ones, so both keep their room.
    std::vector<Collider*> cols = std::move(impl_->flushColliders);
    while (!impl_->dirtyColliders.empty()) {
      cols.clear();
      cols.swap(impl_->dirtyColliders);
      std::sort(cols.begin(), cols.end(),
                [](Collider* x, Collider* y) { return x->instanceId() < y->instanceId(); });
      for (Collider* c : cols) {
        c->dirty_ = false;
        if (c->world_ == this) resolveAttachment(c);
      }
    }
    cols.clear();
    impl_->flushColliders = std::move(cols);
    std::vector<Rigidbody*> bodies = std::move(impl_->flushBodies);
    bodies.clear();
    bodies.swap(impl_->dirtyBodies);
    for (Rigidbody* b : bodies) {
      b->dirty_ = false;
      if (b->world_ == this) rebuildBody(b);
    }
    bodies.clear();
    impl_->flushBodies = std::move(bodies);
  }
  if (impl_->topologyChanged) {
    impl_->topologyChanged = false;
    refreshIgnored();
    // Standalone triggers on bodies may have changed owner.
    for (const Impl::Standalone& s : impl_->standalones)
      s.collider->standalone_->setUserIndex2(s.collider->attached_ ? 1 : 0);
  }
  for (Joint* j : impl_->joints) {
    if (!j->dirty_ || j->broken_) continue;
    j->dirty_ = false;
    j->rebuild();
  }
  if (!impl_->posed.empty()) syncPosed();
}

void PhysicsWorld::ignoreCollision(Collider& a, Collider& b, bool ignore) {
  auto key = std::make_pair(std::min(&a, &b), std::max(&a, &b));
  if (ignore)
    impl_->ignoredColliders.insert(key);
  else
    impl_->ignoredColliders.erase(key);
  flush();
  refreshIgnored();
  btCollisionObject* oa = a.bulletObject();
  btCollisionObject* ob = b.bulletObject();
  if (ignore && oa && ob && oa->getBroadphaseHandle() && ob->getBroadphaseHandle()) {
    impl_->world.getPairCache()->removeOverlappingPair(
        oa->getBroadphaseHandle(), ob->getBroadphaseHandle(), &impl_->dispatcher);
  }
  if (!ignore && oa && ob) {
    // Let the broadphase offer the pair again.
    if (oa->getBroadphaseHandle())
      impl_->world.getPairCache()->cleanProxyFromPairs(oa->getBroadphaseHandle(),
                                                       &impl_->dispatcher);
    oa->activate(true);
    ob->activate(true);
    impl_->world.updateSingleAabb(oa);
  }
}

bool PhysicsWorld::isIgnoringCollision(const Collider& a, const Collider& b) const {
  auto* pa = const_cast<Collider*>(&a);
  auto* pb = const_cast<Collider*>(&b);
  return impl_->ignoredColliders.count({std::min(pa, pb), std::max(pa, pb)}) > 0;
}

// ---- stepping -----------------------------------------------------------

// Wakes a trigger for the coming step (Bullet tests a pair only when a side is awake); it sleeps
// again after the step, keeping its bounds, until it moves.
void PhysicsWorld::wakeTrigger(Collider* c) {
  c->standalone_->forceActivationState(ACTIVE_TAG);
  if (c->woken_) return;
  c->woken_ = true;
  impl_->wokenTriggers.push_back(c);
}

// Re-reads a static collider's or trigger's pose when its transform (or an ancestor) was written
// since the last look, or its centre moved; a trigger that moved wakes for the step.
void PhysicsWorld::syncStandalone(size_t slot, int layer, uint32_t mask) {
  Impl& impl = *impl_;
  Impl::Standalone& s = impl.standalones[slot];
  mask &= ~s.collider->excludeLayers;
  if (layer != s.layer || s.mask != mask) {
    relayer(impl, s, layer, mask);
    // A resting trigger meets its new company only when awake.
    if (s.collider->isTrigger) wakeTrigger(s.collider);
  }
  const bool moved = s.center && *s.center != s.centerSeen;
  if (!moved && !s.object->transform().changedSince(s.stamp)) return;
  s.stamp = Transform::currentStamp();
  if (s.center) s.centerSeen = *s.center;
  Collider* c = s.collider;
  const Vec3 p = c->shapePosition();
  const Quat r = c->shapeRotation();
  if (samePose(p, r, c->cachedPos_, c->cachedRot_)) return;
  if (!bt::finite(p) || !bt::finite(r)) return;  // keep the last good pose
  c->cachedPos_ = p;
  c->cachedRot_ = r;
  btCollisionObject* obj = c->standalone_;
  // Triggers keep last pose as the interpolation one so speed reads right; statics jump.
  obj->setWorldTransform(bt::tf(p, r));
  if (c->isTrigger) {
    wakeTrigger(c);
  } else {
    obj->setInterpolationWorldTransform(obj->getWorldTransform());
  }
  impl.world.updateSingleAabb(obj);
}

void PhysicsWorld::syncTransforms() {
  flush();
  // Static geometry and triggers: only those whose transform (or an ancestor) was written since
  // the last look, or whose centre moved, have their pose read again.
  auto& slots = impl_->standalones;
  const size_t count = slots.size();
  uint32_t masks[layers::kCount];
  for (int l = 0; l < layers::kCount; ++l) masks[l] = layers::collisionMask(l);
  // No object changed layer since the last look and the matrix is the same: the layers the slots
  // were added with still hold, and the objects need not be read for them.
  const bool layersHeld = impl_->layerEpochSeen == SceneObject::layerEpoch() &&
                          std::equal(masks, masks + layers::kCount, impl_->masksSeen);
  impl_->layerEpochSeen = SceneObject::layerEpoch();
  std::copy(masks, masks + layers::kCount, impl_->masksSeen);
  for (size_t i = 0; i < count; ++i) {
    // Scattered objects: ask for the next ones' transform, excluded layers and centre early.
    if (i + 8 < count) {
      const Impl::Standalone& ahead = slots[i + 8];
      __builtin_prefetch(&ahead.object->transform());
      __builtin_prefetch(&ahead.collider->excludeLayers);
      if (ahead.center) __builtin_prefetch(ahead.center);
    }
    const int layer = layersHeld ? slots[i].layer : slots[i].object->layer();
    syncStandalone(i, layer, masks[layer]);
  }
  for (Rigidbody* b : impl_->bodies)
    if (b->inWorld_) syncBody(b, layersHeld);
}

void PhysicsWorld::syncBody(Rigidbody* b, bool layersHeld) {
  const int layer = layersHeld ? b->cachedLayer_ : b->object().layer();
  const int mask = b->colliders_.empty() ? 0 : maskOf(layer);
  if (!layersHeld &&
      (layer != b->cachedLayer_ || mask != b->body_->getBroadphaseHandle()->m_collisionFilterMask)) {
    impl_->world.removeRigidBody(b->body_);
    b->cachedLayer_ = layer;
    impl_->world.addRigidBody(b->body_, groupOf(layer), mask);
    b->applyFlags();
  }
  // Untouched since the pose was last written or read (sleeping and resting bodies): nothing to
  // push.
  Transform& t = b->transform();
  if (!t.changedSince(b->syncStamp_)) return;
  const uint64_t stamp = Transform::currentStamp();
  const Vec3 p = t.position();
  const Quat r = t.rotation();
  if (!bt::finite(p) || !bt::finite(r)) {
    log::error("Rigidbody transform is not finite; restored the last pose", &b->object());
    t.setPositionAndRotation(b->lastPos_, b->lastRot_);
    return;
  }
  if (b->isKinematic && b->hasMoveTarget_) return;
  b->syncStamp_ = stamp;
  if (!samePose(p, r, b->lastPos_, b->lastRot_)) {
    const btTransform tf = bt::tf(p + r * b->com_, r);
    b->body_->setWorldTransform(tf);
    b->body_->setInterpolationWorldTransform(tf);
    b->lastPos_ = p;
    b->lastRot_ = r;
    if (!b->isKinematic) b->body_->activate(true);
    impl_->world.updateSingleAabb(b->body_);
  }
}

void PhysicsWorld::poseWritten(Rigidbody* b) {
  if (b->posePending_) return;
  b->posePending_ = true;
  impl_->posed.push_back(b);
}

// A moved body, the triggers riding on it and the bodies below it.
void PhysicsWorld::syncMoved(Rigidbody* b) {
  syncBody(b);
  for (Collider* c : b->riders_) {
    if (c->slot_ < 0) continue;
    const int layer = impl_->standalones[size_t(c->slot_)].object->layer();
    syncStandalone(size_t(c->slot_), layer, layers::collisionMask(layer));
  }
  for (Rigidbody* child : b->childBodies_)
    if (child->inWorld_) syncMoved(child);
}

void PhysicsWorld::syncPosed() {
  auto& posed = impl_->posed;
  for (size_t i = 0; i < posed.size(); ++i) {
    Rigidbody* b = posed[i];
    b->posePending_ = false;
    if (b->world_ == this && b->inWorld_) syncMoved(b);
  }
  posed.clear();
}

// After a step: the triggers woken for it sleep again.
void PhysicsWorld::settleTriggers() {
  for (Collider* c : impl_->wokenTriggers) {
    c->woken_ = false;
    if (c->standalone_) c->standalone_->forceActivationState(ISLAND_SLEEPING);
  }
  impl_->wokenTriggers.clear();
}

void PhysicsWorld::syncBeforeStep(float dt) {
  syncTransforms();
  for (Rigidbody* b : impl_->bodies) {
    if (!b->inWorld_) continue;
    btRigidBody* body = b->body_;
    if (b->isKinematic) {
      if (b->hasMoveTarget_) {
        // Bullet derives the kinematic velocity from the last and the new pose.
        body->setWorldTransform(bt::tf(b->movePos_ + b->moveRot_ * b->com_, b->moveRot_));
      } else {
        body->setInterpolationWorldTransform(body->getWorldTransform());
      }
    } else if (body->isActive()) {
      btVector3 lin = body->getLinearVelocity();
      btVector3 ang = body->getAngularVelocity();
      if (b->drag > 0) lin *= 1.0f / (1.0f + b->drag * dt);
      if (b->angularDrag > 0) ang *= 1.0f / (1.0f + b->angularDrag * dt);
      const float w = float(ang.length());
      if (b->maxAngularVelocity >= 0 && w > b->maxAngularVelocity) ang *= b->maxAngularVelocity / w;
      body->setLinearVelocity(lin);
      body->setAngularVelocity(ang);
    }
    b->preLin_ = bt::v(body->getLinearVelocity());
    b->preAng_ = bt::v(body->getAngularVelocity());
    b->preCom_ = bt::v(body->getCenterOfMassPosition());
  }
  if (!impl_->wheels.empty()) {
    auto& wheels = impl_->wheels;
    for (WheelCollider* w : wheels) w->probe();
    for (WheelCollider* w : wheels) w->prepare(dt);
    // Tyre grip solved like contacts: a few sequential passes share the load between the wheels.
    for (int pass = 0; pass < 4; ++pass)
      for (WheelCollider* w : wheels) w->solveFriction(dt);
    for (WheelCollider* w : wheels) w->finish(dt);
  }
}

void PhysicsWorld::writeBack() {
  auto& poses = impl_->poses;
  poses.clear();
  int deepest = 0;
  for (Rigidbody* b : impl_->bodies) {
    if (!b->inWorld_) continue;
    if (b->isKinematic) {
      if (b->hasMoveTarget_) {
        b->hasMoveTarget_ = false;
        poses.push_back({b->depth_, b, b->movePos_, b->moveRot_});
        deepest = std::max(deepest, b->depth_);
      }
      continue;
    }
    if (!b->body_->isActive()) continue;
    const btTransform& tf = b->body_->getWorldTransform();
    const Quat r = bt::q(tf.getRotation());
    const Vec3 p = bt::v(tf.getOrigin()) - r * b->com_;
    if (!bt::finite(p) || !bt::finite(r) || !bt::finite(bt::v(b->body_->getLinearVelocity()))) {
      log::error("Rigidbody left the finite world; reset to its last pose", &b->object());
      b->body_->setWorldTransform(bt::tf(b->lastPos_ + b->lastRot_ * b->com_, b->lastRot_));
      b->body_->setLinearVelocity(btVector3(0, 0, 0));
      b->body_->setAngularVelocity(btVector3(0, 0, 0));
      continue;
    }
    poses.push_back({b->depth_, b, p, r});
    deepest = std::max(deepest, b->depth_);
  }
  // Parents first: a child body's world pose is set after its parent moved. Bodies at one
  // depth keep their order.
  auto write = [](const Impl::Pose& pose) {
    Transform& t = pose.body->transform();
    t.setPositionAndRotation(pose.p, pose.r);
    pose.body->lastPos_ = t.parent() ? t.position() : pose.p;
    pose.body->lastRot_ = t.parent() ? t.rotation() : pose.r;
    pose.body->syncStamp_ = Transform::currentStamp();
  };
  if (deepest == 0) {
    for (const Impl::Pose& pose : poses) write(pose);
    return;
  }
  for (int depth = 0; depth <= deepest; ++depth)
    for (const Impl::Pose& pose : poses)
      if (pose.depth == depth) write(pose);
}

void PhysicsWorld::fixedStep(float dt) {
  if (!(dt > 0.0f) || !std::isfinite(dt)) return;
  inStep_ = true;
  syncBeforeStep(dt);
  impl_->tidyFixedTree();
  impl_->overlaps.found.clear();
  impl_->world.stepSimulation(dt, 0, dt);
  settleTriggers();
  ++steps_;
  writeBack();
  inStep_ = false;
  // Broken joints (the list is copied only when one broke: the callbacks may add or remove joints).
  auto broke = [](const Joint* j) {
    return j->constraint_ && !j->constraint_->isEnabled() && !j->broken_;
  };
  if (std::any_of(impl_->joints.begin(), impl_->joints.end(), broke)) {
    for (Joint* j : std::vector<Joint*>(impl_->joints)) {
      if (!broke(j)) continue;
      j->broken_ = true;
      const float force = j->breakForce;
      Ref<Joint> keep(j);
      j->object().sendMessage("onJointBreak", MethodArg(force));
      if (keep) engine_.destroy(j);
    }
  }
  dispatchContacts();
}

// ---- contacts -----------------------------------------------------------

// Velocity of a point on the body as it was before the solver ran: what the touch was made with.
Vec3 PhysicsWorld::preStepVelocity(Rigidbody* rb, Vec3 p) {
  if (!rb || !rb->bulletBody()) return Vec3::zero();
  return rb->preLin_ + cross(rb->preAng_, p - rb->preCom_);
}

namespace {

using Touch = PhysicsWorld::Impl::Touch;
using Phase = PhysicsWorld::Impl::Phase;

bool dynamicBody(Rigidbody* rb) {
  return rb && !rb->isKinematic;
}

// Sends to the collider's object and, when the body sits on another object, to that one too.
template <class F>
void deliver(Collider* self, F&& fn) {
  SceneObject* o = &self->object();
  Rigidbody* rb = self->attachedRigidbody();
  Ref<SceneObject> bodyObj(rb && &rb->object() != o ? &rb->object() : nullptr);
  fn(*o);
  if (bodyObj) fn(*bodyObj);
}

// Whether a stay call has anyone to go to on self's side: its object or its body's.
bool wantsStay(Collider* self, bool trigger) {
  auto answers = [trigger](const SceneObject& o) {
    return trigger ? o.answersTriggerStay() : o.answersCollisionStay();
  };
  if (answers(self->object())) return true;
  Rigidbody* rb = self->attachedRigidbody();
  return rb && &rb->object() != &self->object() && answers(rb->object());
}

// Fills col as seen from self; the contact list keeps its capacity from step to step.
void fillCollision(Collision& col, Collider* self, Collider* other, const Touch* g,
                   const ContactPoint* points, bool selfIsA) {
  col.thisCollider = self;
  col.collider = other;
  col.rigidbody = other->attachedRigidbody();
  col.object = &other->object();
  col.relativeVelocity = Vec3::zero();
  col.impulse = Vec3::zero();
  col.contacts.clear();
  if (g) {
    const float s = selfIsA ? 1.0f : -1.0f;
    col.relativeVelocity = g->relativeVelocity * s;
    col.impulse = g->impulse * s;
    col.contacts.assign(points + g->firstPoint, points + g->firstPoint + g->pointCount);
    for (ContactPoint& p : col.contacts) {
      p.normal = p.normal * s;
      p.thisCollider = self;
      p.otherCollider = other;
    }
  }
}

// Whether a side wants a stay, when the caller already asked (and nothing ran since).
enum class Wants { Ask, Yes, No };

// scratch: a Collision to reuse, or null for a fresh one. wantsA / wantsB: stays known wanted or
// not; a side's answer is only taken while no callback ran since it was asked.
void sendPair(Collider* a, Collider* b, bool trigger, Phase phase, const Touch* g,
              const ContactPoint* points, Collision* scratch, Wants wantsA = Wants::Ask,
              Wants wantsB = Wants::Ask) {
  Ref<Collider> ra(a), rb(b);
  // The other side's liveness is read through the reference taken above: no new one per call.
  auto side = [&](Collider* self, Collider* other, const Ref<Collider>& otherRef, bool selfIsA,
                  Wants known) {
    if (phase == Phase::Stay &&
        (known == Wants::Ask ? !wantsStay(self, trigger) : known == Wants::No))
      return;
    if (trigger) {
      deliver(self, [&](SceneObject& o) {
        if (!otherRef) return;
        if (phase == Phase::Enter)
          o.dispatchTriggerEnter(*other);
        else if (phase == Phase::Stay)
          o.dispatchTriggerStay(*other);
        else
          o.dispatchTriggerExit(*other);
      });
    } else {
      Collision local;
      Collision& col = scratch ? *scratch : local;
      fillCollision(col, self, other, g, points, selfIsA);
      deliver(self, [&](SceneObject& o) {
        if (phase == Phase::Enter)
          o.dispatchCollisionEnter(col);
        else if (phase == Phase::Stay)
          o.dispatchCollisionStay(col);
        else
          o.dispatchCollisionExit(col);
      });
    }
  };
  if (ra && rb) side(a, b, rb, true, wantsA);
  // Side a's callbacks may have changed what b answers: b's known answer holds only when a got
  // nothing.
  if (ra && rb) side(b, a, ra, false, wantsA == Wants::No ? wantsB : Wants::Ask);
}

}  // namespace

int PhysicsWorld::touchingPairCount() const {
  auto& dispatcher = impl_->dispatcher;
  int touching = 0;
  for (int i = 0; i < dispatcher.getNumManifolds(); ++i)
    touching += dispatcher.getManifoldByIndexInternal(i)->getNumContacts() > 0;
  return touching;
}

void PhysicsWorld::dispatchContacts() {
  Impl& m = *impl_;
  // The touches, points and events stay alive through the callbacks; taken out of the scratch so a
  // nested step (a callback stepping the world) cannot overwrite them.
  std::vector<Touch> touches = std::move(m.touches);
  std::vector<ContactPoint> points = std::move(m.points);
  std::vector<Impl::Event> events = std::move(m.events);
  touches.clear();
  points.clear();
  events.clear();
  auto& raw = m.rawPoints;
  raw.clear();

  // The touch of two colliders, made on first sight; a is the one with the lower instance id.
  auto touchOf = [&](Collider* c0, Collider* c1, bool swap, bool& first) {
    Collider* a = swap ? c1 : c0;
    Collider* b = swap ? c0 : c1;
    const PairKey key{a->instanceId(), b->instanceId()};
    const uint32_t ti = m.touchTable.findOrInsert(key, touches, uint32_t(touches.size()), first);
    if (first) {
      Touch t;
      t.key = key;
      t.a = a;
      t.b = b;
      touches.push_back(t);
    }
    return ti;
  };

  const int n = m.dispatcher.getNumManifolds();
  for (int i = 0; i < n; ++i) {
    // The manifolds are scattered and most hold a point or two: ask for the next ones' counts,
    // bodies and first point early.
    if (i + 4 < n) {
      const auto* ahead =
          reinterpret_cast<const char*>(m.dispatcher.getManifoldByIndexInternal(i + 4));
      __builtin_prefetch(ahead + sizeof(btPersistentManifold) - 64);
      __builtin_prefetch(ahead + sizeof(btPersistentManifold) - 128);
      __builtin_prefetch(ahead + 64);
    }
    btPersistentManifold* man = m.dispatcher.getManifoldByIndexInternal(i);
    const btCollisionObject* o0 = man->getBody0();
    const btCollisionObject* o1 = man->getBody1();
    // A trigger pair is one touch however many points it has: later points of the same two
    // colliders add nothing.
    const Collider* triggerA = nullptr;
    const Collider* triggerB = nullptr;
    for (int k = 0; k < man->getNumContacts(); ++k) {
      const btManifoldPoint& pt = man->getContactPoint(k);
      if (pt.getDistance() > kTouchDistance) continue;
      Collider* c0 = bt::colliderOf(o0, pt.m_index0);
      Collider* c1 = bt::colliderOf(o1, pt.m_index1);
      if (!c0 || !c1 || c0 == c1) continue;
      if (c0 == triggerA && c1 == triggerB) continue;
      const bool trigger = c0->isTrigger || c1->isTrigger;
      if (trigger) {
        if (pt.getDistance() > 0) continue;
        if (!c0->attachedRigidbody() && !c1->attachedRigidbody()) continue;
      } else if (!dynamicBody(c0->attachedRigidbody()) && !dynamicBody(c1->attachedRigidbody())) {
        continue;
      }
      const bool swap = c1->instanceId() < c0->instanceId();
      bool first = false;
      const uint32_t ti = touchOf(c0, c1, swap, first);
      Touch& g = touches[ti];
      Collider* a = g.a;
      Collider* b = g.b;
      g.trigger = trigger;
      if (trigger) {
        triggerA = c0;
        triggerB = c1;
        continue;
      }
      // Bullet's normal points out of body 1 toward body 0.
      const Vec3 nB = bt::v(pt.m_normalWorldOnB);
      const Vec3 normalA = swap ? -nB : nB;
      const Vec3 p = (bt::v(pt.getPositionWorldOnA()) + bt::v(pt.getPositionWorldOnB())) * 0.5f;
      raw.push_back({ti, {p, normalA, float(pt.getDistance()), a, b}});
      ++g.pointCount;
      g.impulse += normalA * float(pt.getAppliedImpulse());
      if (first)
        g.relativeVelocity =
            preStepVelocity(b->attachedRigidbody(), p) - preStepVelocity(a->attachedRigidbody(), p);
    }
  }
  // Trigger overlaps worked out without a manifold: a touch with no points.
  for (const TriggerOverlaps::Found& f : m.overlaps.found) {
    Collider* c0 = f.a;
    Collider* c1 = f.b;
    if (!c0 || !c1 || c0 == c1) continue;
    if (!c0->attachedRigidbody() && !c1->attachedRigidbody()) continue;
    bool first = false;
    touches[touchOf(c0, c1, c1->instanceId() < c0->instanceId(), first)].trigger = true;
  }
  m.overlaps.found.clear();
  m.touchTable.clear();

  // Each pair's points side by side, in the order Bullet listed them.
  uint32_t offset = 0;
  for (Touch& t : touches) {
    t.firstPoint = offset;
    offset += t.pointCount;
    t.pointCount = 0;
  }
  points.resize(offset);
  for (const Impl::RawPoint& r : raw) {
    Touch& t = touches[r.touch];
    points[t.firstPoint + t.pointCount++] = r.point;
  }

  // Pairs by key, walked alongside last step's (also by key): exits, enters and stays come out in
  // key order, an exit of the old kind first when a collider turned trigger (or back).
  auto& order = m.touchOrder;
  order.resize(touches.size());
  for (uint32_t i = 0; i < order.size(); ++i) order[i] = i;
  std::sort(order.begin(), order.end(),
            [&](uint32_t x, uint32_t y) { return touches[x].key < touches[y].key; });
  auto& old = m.pairs;
  auto& next = m.nextPairs;
  next.clear();
  size_t i = 0, j = 0;
  while (i < old.size() || j < order.size()) {
    if (j == order.size() || (i < old.size() && old[i].key < touches[order[j]].key)) {
      Impl::PairState& st = old[i++];
      if (st.a && st.b)
        events.push_back({st.key, st.a.get(), st.b.get(), -1, st.trigger, Phase::Exit});
      continue;
    }
    const int ti = int(order[j++]);
    const Touch& t = touches[ti];
    if (i < old.size() && old[i].key == t.key) {
      Impl::PairState& st = old[i++];
      if (st.trigger != t.trigger) {
        events.push_back({t.key, t.a, t.b, ti, st.trigger, Phase::Exit});
        events.push_back({t.key, t.a, t.b, ti, t.trigger, Phase::Enter});
      } else {
        events.push_back({t.key, t.a, t.b, ti, t.trigger, Phase::Stay});
      }
      next.push_back(std::move(st));
      next.back().trigger = t.trigger;
    } else {
      events.push_back({t.key, t.a, t.b, ti, t.trigger, Phase::Enter});
      next.push_back({t.key, Ref<Collider>(t.a), Ref<Collider>(t.b), t.trigger});
    }
  }
  old.swap(next);
  next.clear();

  const bool nested = m.delivering;
  m.delivering = true;
  for (const Impl::Event& e : events) {
    if (e.phase != Phase::Exit) {
      // Skipped when an earlier callback ended this pair (disabled or destroyed a side).
      auto it = m.findPair(e.key);
      if (it == m.pairs.end() || !it->a || !it->b) continue;
    }
    // Stays go only to components that answer them; asked once here, not again per side.
    Wants wantsA = Wants::Ask, wantsB = Wants::Ask;
    if (e.phase == Phase::Stay) {
      wantsA = wantsStay(e.a, e.trigger) ? Wants::Yes : Wants::No;
      if (wantsA == Wants::No) {
        wantsB = wantsStay(e.b, e.trigger) ? Wants::Yes : Wants::No;
        if (wantsB == Wants::No) continue;
      }
    }
    sendPair(e.a, e.b, e.trigger, e.phase, e.touch >= 0 ? &touches[e.touch] : nullptr,
             points.data(), nested ? nullptr : &m.collision, wantsA, wantsB);
  }
  m.delivering = nested;
  m.touches = std::move(touches);
  m.points = std::move(points);
  m.events = std::move(events);
}

void PhysicsWorld::endPairsOf(Collider* c) {
  using Ended = Impl::EndedPair;
  // A scratch list (an exit may end more pairs, into a list of its own).
  std::vector<Ended> ended = std::move(impl_->endedPairs);
  ended.clear();
  auto& pairs = impl_->pairs;
  auto out = pairs.begin();
  for (auto it = pairs.begin(); it != pairs.end(); ++it) {
    if (it->a.get() == c || it->b.get() == c) {
      ended.push_back({it->a.get(), it->b.get(), it->trigger});
    } else {
      if (out != it) *out = std::move(*it);
      ++out;
    }
  }
  pairs.erase(out, pairs.end());
  for (const Ended& e : ended)
    if (e.a && e.b) sendPair(e.a, e.b, e.trigger, Phase::Exit, nullptr, nullptr, nullptr);
  ended.clear();
  impl_->endedPairs = std::move(ended);
}

}  // namespace vg
