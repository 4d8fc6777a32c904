/*
 * Ties a component's settings to a Bullet body. Setters store the value first, then either push it
 * into the body through applyMassProps and applyFlags or report the change to the physics world.
 * Pose writes go to the transform at once and reach the body later, so calls that depend on the
 * body's pose flush the world first. Without a body, velocities read as zero and forces are
 * dropped; on a kinematic body, velocity writes and forces are dropped too.
 */
#include "engine/physics/Rigidbody.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/core/Reflect.h"
#include "engine/core/Time.h"
#include "engine/physics/BulletUtil.h"
#include "engine/physics/Collider.h"
#include "engine/physics/PhysicsWorld.h"

namespace vg {

// The centre of mass and inertia overrides are not among the fields described here; they are set
// by calls alone.
void Rigidbody::describe(TypeBuilder<Rigidbody>& b) {
  b.field("mass", &Rigidbody::mass)
      .field("drag", &Rigidbody::drag)
      .field("angularDrag", &Rigidbody::angularDrag)
      .field("useGravity", &Rigidbody::useGravity)
      .field("isKinematic", &Rigidbody::isKinematic)
      .field("constraints", &Rigidbody::constraints)
      .field("maxAngularVelocity", &Rigidbody::maxAngularVelocity)
      .field("continuous", &Rigidbody::continuous);
  b.method("wakeUp", &Rigidbody::wakeUp).method("sleep", &Rigidbody::sleep);
}
VG_REGISTER(Rigidbody, "Rigidbody")

Rigidbody::Rigidbody() = default;
// The world lets go of the body before the two spare objects owned here are deleted. Either may be
// null, which delete accepts.
Rigidbody::~Rigidbody() {
  if (world_) world_->removeBody(this);
  delete spareBody_;
  delete spareCompound_;
}

// The flush brings the list up to date first. The reference is to the live member, so later
// collider changes show through it and may invalidate iterators.
const std::vector<Collider*>& Rigidbody::colliders() const {
  if (world_) world_->flush();
  return colliders_;
}

void Rigidbody::onEnable() { engine().service<PhysicsWorld>().addBody(this); }
void Rigidbody::onDisable() {
  if (world_) world_->removeBody(this);
}
void Rigidbody::onDestroy() {
  if (world_) world_->removeBody(this);
}

bool Rigidbody::validVector(Vec3 v, const char* what) const {
  if (bt::finite(v)) return true;
  log::error(std::string("Rigidbody ") + what + " must be finite; ignored", &object());
  return false;
}

void Rigidbody::applyMassProps() {
  if (!body_) return;
  // The mass field can be written without going through setMass, so it is checked again here, and
  // a bad value is replaced in the field itself.
  if (!(std::isfinite(mass) && mass > 0)) {
    log::error("Rigidbody mass must be a positive number, found " + std::to_string(mass) + "; using 1", &object());
    mass = 1.0f;
  }
  if (isKinematic) {
    // Bullet takes zero mass as immovable by forces. The mass field keeps its value for when the
    // body is simulated again.
    body_->setMassProps(0, btVector3(0, 0, 0));
  } else {
    if (!inertiaOverride_) {
      btVector3 in(0, 0, 0);
      // With no collider there is no shape to derive inertia from, so each axis gets a tenth of
      // the mass: 5 gives 0.5. Zero would not do, as Bullet would then refuse to turn the body.
      if (!colliders_.empty()) body_->getCollisionShape()->calculateLocalInertia(mass, in);
      else in = btVector3(1, 1, 1) * (0.1f * mass);
      inertia_ = bt::v(in);
    }
    body_->setMassProps(mass, bt::v(inertia_));
  }
  // The world-space inertia is derived from the local one just set; refreshing it lets a torque
  // applied before the next step use the new values.
  body_->updateInertiaTensor();
}

void Rigidbody::applyFlags() {
  if (!body_) return;
  // Only the two bits decided here are cleared; other collision flags on the body survive.
  int flags = body_->getCollisionFlags() & ~(btCollisionObject::CF_KINEMATIC_OBJECT | btCollisionObject::CF_NO_CONTACT_RESPONSE);
  if (isKinematic) flags |= btCollisionObject::CF_KINEMATIC_OBJECT;
  if (colliders_.empty()) flags |= btCollisionObject::CF_NO_CONTACT_RESPONSE;
  body_->setCollisionFlags(flags);
  if (isKinematic) {
    // A kinematic body must not fall asleep, and it carries no velocity over from its simulated
    // time.
    body_->forceActivationState(DISABLE_DEACTIVATION);
    body_->setLinearVelocity(btVector3(0, 0, 0));
    body_->setAngularVelocity(btVector3(0, 0, 0));
  } else if (body_->getActivationState() == DISABLE_DEACTIVATION) {
    // Forced, because Bullet's setActivationState does not leave DISABLE_DEACTIVATION. A body in
    // another state, sleeping included, keeps it.
    body_->forceActivationState(ACTIVE_TAG);
  }
  // Without this flag a Bullet dynamics world puts its own gravity back on the body when the body
  // is added or the world's gravity changes.
  body_->setFlags(useGravity ? 0 : BT_DISABLE_WORLD_GRAVITY);
  const Vec3 g = world_ ? world_->gravity() : Vec3{0, -9.81f, 0};
  body_->setGravity(useGravity && !isKinematic ? bt::v(g) : btVector3(0, 0, 0));
  // A factor of 0 cancels forces and impulses along that world axis: freezing only Y gives (1, 0,
  // 1).
  body_->setLinearFactor(btVector3(constraints & FreezePositionX ? 0 : 1, constraints & FreezePositionY ? 0 : 1,
                                   constraints & FreezePositionZ ? 0 : 1));
  body_->setAngularFactor(btVector3(constraints & FreezeRotationX ? 0 : 1, constraints & FreezeRotationY ? 0 : 1,
                                    constraints & FreezeRotationZ ? 0 : 1));
  body_->setDamping(0, 0);  // drag is ours, applied before each step
  body_->setSleepingThresholds(0.1f, 0.1f);
  if (continuous && !colliders_.empty()) {
    btVector3 lo, hi;
    body_->getCollisionShape()->getAabb(btTransform::getIdentity(), lo, hi);
    const btVector3 d = hi - lo;
    // The thinnest side sets both values. At 0.2 the sweep starts once a step moves the body more
    // than 0.1, with a sphere of radius 0.08 that fits inside that side.
    const float small = float(std::min({d.x(), d.y(), d.z()}));
    body_->setCcdMotionThreshold(small * 0.5f);
    body_->setCcdSweptSphereRadius(small * 0.4f);
  } else {
    // A zero threshold turns the sweep off, so the radius left from before does not matter.
    body_->setCcdMotionThreshold(0);
  }
}

// A bad value is refused and the old mass stays, where applyMassProps falls back to 1.
void Rigidbody::setMass(float m) {
  if (!(std::isfinite(m) && m > 0)) {
    log::error("Rigidbody mass must be a positive number, found " + std::to_string(m), &object());
    return;
  }
  mass = m;
  if (ready()) applyMassProps();
}

void Rigidbody::setUseGravity(bool g) {
  useGravity = g;
  if (ready()) {
    applyFlags();
    // A sleeping body would not react to the new gravity until something else woke it.
    body_->activate(true);
  }
}

// Nothing happens when the field already holds k, so writing the field directly and then calling
// this does not inform the world.
void Rigidbody::setIsKinematic(bool k) {
  if (k == isKinematic) return;
  isKinematic = k;
  if (world_) world_->bodyChanged(this);
}

void Rigidbody::setConstraints(uint32_t c) {
  constraints = c;
  if (ready()) applyFlags();
}

void Rigidbody::setFreezeRotation(bool freeze) {
  setConstraints(freeze ? (constraints | FreezeRotation) : (constraints & ~uint32_t(FreezeRotation)));
}

Vec3 Rigidbody::velocity() const { return body_ ? bt::v(body_->getLinearVelocity()) : Vec3::zero(); }

void Rigidbody::setVelocity(Vec3 v) {
  if (!validVector(v, "velocity") || !body_ || isKinematic) return;
  body_->setLinearVelocity(bt::v(v));
  // Setting zero velocity does not wake a sleeping body.
  if (v.sqrLength() > 0) body_->activate(true);
}

Vec3 Rigidbody::angularVelocity() const { return body_ ? bt::v(body_->getAngularVelocity()) : Vec3::zero(); }

void Rigidbody::setAngularVelocity(Vec3 w) {
  if (!validVector(w, "angular velocity") || !body_ || isKinematic) return;
  const float len = w.length();
  // Shortens the vector and keeps its axis: with a limit of 7, a length of 14 is halved. A
  // negative limit means none.
  if (maxAngularVelocity >= 0 && len > maxAngularVelocity) w = w * (maxAngularVelocity / len);
  body_->setAngularVelocity(bt::v(w));
  if (w.sqrLength() > 0) body_->activate(true);
}

Vec3 Rigidbody::getPointVelocity(Vec3 worldPoint) const {
  if (!body_) return Vec3::zero();
  if (posePending_ && world_) world_->flush();  // about the written pose
  // Bullet wants the offset from the centre of mass in world axes, despite the method's name.
  // Spinning at 3 rad/s, a point 2 units from the axis gains a speed of 6.
  return bt::v(body_->getVelocityInLocalPoint(bt::v(worldPoint) - body_->getCenterOfMassPosition()));
}

Vec3 Rigidbody::position() const { return transform().position(); }
Quat Rigidbody::rotation() const { return transform().rotation(); }

// The transform changes immediately, so position() returns the new value even before the body has
// caught up.
void Rigidbody::setPosition(Vec3 p) {
  if (!validVector(p, "position")) return;
  transform().setPosition(p);
  if (world_) world_->poseWritten(this);
}

void Rigidbody::setRotation(Quat q) {
  if (!bt::finite(q)) {
    log::error("Rigidbody rotation must be finite; ignored", &object());
    return;
  }
  transform().setRotation(q.normalized());
  if (world_) world_->poseWritten(this);
}

// On a simulated body this is a plain teleport. On a kinematic one it only records a target.
void Rigidbody::movePosition(Vec3 p) {
  if (!validVector(p, "position")) return;
  if (!isKinematic) {
    setPosition(p);
    return;
  }
  if (posePending_ && world_) world_->flush();  // a teleport written first comes first
  // The first of movePosition and moveRotation to be called fills in the other half from the
  // current pose. The second finds hasMoveTarget_ set and leaves that half alone, so the two can
  // be called in either order.
  if (!hasMoveTarget_) moveRot_ = transform().rotation();
  movePos_ = p;
  hasMoveTarget_ = true;
}

void Rigidbody::moveRotation(Quat q) {
  if (!bt::finite(q)) return;
  if (!isKinematic) {
    setRotation(q);
    return;
  }
  if (posePending_ && world_) world_->flush();
  if (!hasMoveTarget_) movePos_ = transform().position();
  moveRot_ = q.normalized();
  hasMoveTarget_ = true;
}

void Rigidbody::sleep() {
  if (posePending_ && world_) world_->flush();  // the write wakes it: sleep comes after
  if (body_ && !isKinematic) {
    // Cleared so that a later wake-up starts from rest.
    body_->setLinearVelocity(btVector3(0, 0, 0));
    body_->setAngularVelocity(btVector3(0, 0, 0));
    body_->forceActivationState(ISLAND_SLEEPING);
  }
}

void Rigidbody::wakeUp() {
  if (body_) body_->activate(true);
}

bool Rigidbody::isSleeping() const {
  // A pending pose write wakes the body, so it has to land before the state is read.
  if (posePending_ && world_) world_->flush();
  return body_ && !isKinematic && body_->getActivationState() == ISLAND_SLEEPING;
}

void Rigidbody::setCenterOfMass(Vec3 local) {
  if (!validVector(local, "centre of mass")) return;
  com_ = local;
  comOverride_ = true;
  // Bullet treats a body's origin as its centre of mass, so moving the centre is a change to the
  // whole body and not just to its mass properties.
  if (world_) world_->bodyChanged(this);
}

void Rigidbody::resetCenterOfMass() {
  comOverride_ = false;
  if (world_) world_->bodyChanged(this);
}

// Computed from the transform, so it follows a written pose without a flush.
Vec3 Rigidbody::worldCenterOfMass() const { return transform().transformPoint(com_); }

// Negative moments are ignored. A zero moment is accepted, and Bullet then allows no torque-driven
// rotation about that axis. The override outlives later mass changes until resetInertiaTensor.
void Rigidbody::setInertiaTensor(Vec3 moments) {
  if (!validVector(moments, "inertia tensor") || moments.x < 0 || moments.y < 0 || moments.z < 0) return;
  inertia_ = moments;
  inertiaOverride_ = true;
  if (ready()) applyMassProps();
}

void Rigidbody::resetInertiaTensor() {
  inertiaOverride_ = false;
  if (ready()) applyMassProps();
}

void Rigidbody::addForce(Vec3 force, ForceMode mode) {
  if (!validVector(force, "force") || !body_ || isKinematic) return;
  if (world_) world_->flush();
  const btVector3 f = bt::v(force);
  switch (mode) {
    case ForceMode::Force: body_->applyCentralForce(f); break;
    // Bullet divides by the mass, so multiplying by it first cancels out: an acceleration of 2 on
    // mass 5 becomes a force of 10. Forces add up until the step, while impulses change the
    // velocity at once.
    case ForceMode::Acceleration: body_->applyCentralForce(f * mass); break;
    case ForceMode::Impulse: body_->applyCentralImpulse(f); break;
    case ForceMode::VelocityChange: body_->applyCentralImpulse(f * mass); break;
  }
  body_->activate(true);
}

void Rigidbody::addRelativeForce(Vec3 force, ForceMode mode) { addForce(transform().rotation() * force, mode); }

void Rigidbody::addTorque(Vec3 torque, ForceMode mode) {
  if (!validVector(torque, "torque") || !body_ || isKinematic) return;
  if (world_) world_->flush();
  const btVector3 t = bt::v(torque);
  // Bullet applies this factor itself to torques and torque impulses but not in
  // setAngularVelocity, so the velocity modes multiply by it to keep frozen axes still.
  const btVector3 factor = body_->getAngularFactor();
  switch (mode) {
    case ForceMode::Force: body_->applyTorque(t); break;
    case ForceMode::Impulse: body_->applyTorqueImpulse(t); break;
    // These two ignore the inertia: a change of angular velocity over the step, or now.
    case ForceMode::Acceleration:
      // The whole step's change is added now: 10 over a step of 0.02 adds 0.2 rad/s.
      body_->setAngularVelocity(body_->getAngularVelocity() + t * factor * Time::fixedDeltaTime());
      break;
    case ForceMode::VelocityChange: body_->setAngularVelocity(body_->getAngularVelocity() + t * factor); break;
  }
  body_->activate(true);
}

void Rigidbody::addRelativeTorque(Vec3 torque, ForceMode mode) { addTorque(transform().rotation() * torque, mode); }

void Rigidbody::addForceAtPosition(Vec3 force, Vec3 position, ForceMode mode) {
  if (!validVector(force, "force") || !validVector(position, "position") || !body_ || isKinematic) return;
  if (world_) world_->flush();
  const btVector3 rel = bt::v(position) - body_->getCenterOfMassPosition();
  btVector3 f = bt::v(force);
  // Mass cancels for the linear part only; the spin from the offset still depends on the inertia.
  if (mode == ForceMode::Acceleration || mode == ForceMode::VelocityChange) f *= mass;
  if (mode == ForceMode::Force || mode == ForceMode::Acceleration) body_->applyForce(f, rel);
  else body_->applyImpulse(f, rel);
  body_->activate(true);
}

void Rigidbody::addExplosionForce(float force, Vec3 position, float radius, float upwardsModifier, ForceMode mode) {
  if (!std::isfinite(force) || !validVector(position, "explosion position") || !std::isfinite(radius) ||
      !std::isfinite(upwardsModifier) || !body_ || isKinematic)
    return;
  if (world_) world_->flush();
  // Lowering the centre tilts the push upwards. Distances below are measured from the lowered
  // point too.
  const Vec3 centre = position - Vec3::up() * upwardsModifier;
  // Distance to the body's nearest surface point, approximated by its bounds.
  Vec3 nearest = worldCenterOfMass();
  // Starting from the centre of mass gives a body without colliders a distance as well.
  float best = distance(centre, nearest);
  for (Collider* c : colliders_) {
    const Vec3 p = c->closestPointOnBounds(centre);
    const float d = distance(centre, p);
    if (d < best) {
      best = d;
      nearest = p;
    }
  }
  float scale = 1.0f;
  if (radius > 0) {
    if (best > radius) return;
    // Linear falloff: with radius 10 and a nearest point 4 away, 0.6 of the force remains. A
    // radius of zero or less skips both the range check and the falloff.
    scale = 1.0f - best / radius;
  }
  Vec3 dir = (worldCenterOfMass() - centre).normalized();
  // A blast right at the centre of mass has no direction of its own.
  if (dir == Vec3::zero()) dir = Vec3::up();
  // The push points through the centre of mass direction but acts at the nearest point, so an
  // off-centre blast can also spin the body.
  addForceAtPosition(dir * (force * scale), nearest, mode);
}

}  // namespace vg
