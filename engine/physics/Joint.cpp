/*
 * Links a Rigidbody to another body, or to the world, through a Bullet constraint. rebuild()
 * drives it: it discards the old constraint, checks that the bodies are ready, calls the
 * subclass's build(), then sets the break threshold and adds the result to the world. Each build()
 * gets matching frames in both bodies from frames(), taken from the poses at that moment, so the
 * pose at build time becomes the rest pose. If a body is not ready, dirty_ records that a rebuild
 * is still owed.
 */
#include "engine/physics/Joint.h"

#include <cmath>

#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/core/Reflect.h"
#include "engine/core/Time.h"
#include "engine/physics/BulletUtil.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/Rigidbody.h"

namespace vg {

void Joint::describe(TypeBuilder<Joint>& b) {
  b.field("connectedBody", &Joint::connectedBody)
      .field("anchor", &Joint::anchor)
      .field("axis", &Joint::axis)
      .field("breakForce", &Joint::breakForce)
      .field("breakTorque", &Joint::breakTorque)
      .field("enableCollision", &Joint::enableCollision);
}
VG_REGISTER(Joint, "Joint")

void JointLimits::describe(TypeBuilder<JointLimits>& b) { b.field("min", &JointLimits::min).field("max", &JointLimits::max); }
VG_REGISTER(JointLimits, "JointLimits")

void JointMotor::describe(TypeBuilder<JointMotor>& b) {
  b.field("targetVelocity", &JointMotor::targetVelocity).field("force", &JointMotor::force);
}
VG_REGISTER(JointMotor, "JointMotor")

void FixedJoint::describe(TypeBuilder<FixedJoint>& b) { b.inherit<Joint>(); }
VG_REGISTER(FixedJoint, "FixedJoint")

void HingeJoint::describe(TypeBuilder<HingeJoint>& b) {
  b.inherit<Joint>();
  b.field("useLimits", &HingeJoint::useLimits)
      .field("limits", &HingeJoint::limits)
      .field("useMotor", &HingeJoint::useMotor)
      .field("motor", &HingeJoint::motor);
}
VG_REGISTER(HingeJoint, "HingeJoint")

void CharacterJoint::describe(TypeBuilder<CharacterJoint>& b) {
  b.inherit<Joint>();
  b.field("swingAxis", &CharacterJoint::swingAxis)
      .field("lowTwistLimit", &CharacterJoint::lowTwistLimit)
      .field("highTwistLimit", &CharacterJoint::highTwistLimit)
      .field("swing1Limit", &CharacterJoint::swing1Limit)
      .field("swing2Limit", &CharacterJoint::swing2Limit);
}
VG_REGISTER(CharacterJoint, "CharacterJoint")

void Joint::onEnable() { engine().service<PhysicsWorld>().addJoint(this); }
void Joint::onDisable() {
  if (world_) world_->removeJoint(this);
}
void Joint::onDestroy() {
  if (world_) world_->removeJoint(this);
}

// Only marks the joint; the existing constraint keeps linking the former bodies until rebuild()
// runs.
void Joint::setConnectedBody(Rigidbody* body) {
  connectedBody = body;
  dirty_ = true;
}

// Bullet compares impulses per step, so a force is multiplied by the step length: 1000 N over a
// 0.02 s step is 20 N s. Infinite or NaN means unbreakable, and a negative force counts as 0.
static float impulseThreshold(float force) {
  return std::isfinite(force) ? std::max(0.0f, force) * Time::fixedDeltaTime() : SIMD_INFINITY;
}

void Joint::setBreakForce(float f) {
  breakForce = f;
  // A constraint has a single threshold, so the smaller of the two limits decides. Without a
  // constraint the stored value waits for rebuild().
  if (constraint_) constraint_->setBreakingImpulseThreshold(impulseThreshold(std::min(breakForce, breakTorque)));
}

void Joint::setBreakTorque(float t) {
  breakTorque = t;
  if (constraint_) constraint_->setBreakingImpulseThreshold(impulseThreshold(std::min(breakForce, breakTorque)));
}

Vec3 Joint::worldAnchor() const { return transform().transformPoint(anchor); }

void Joint::rebuild() {
  if (!world_) return;
  auto& w = world_->impl().world;
  if (constraint_) {
    // The world holds a plain pointer to the constraint, so it must be taken out before it is
    // deleted.
    w.removeConstraint(constraint_);
    delete constraint_;
    constraint_ = nullptr;
  }
  Rigidbody* self = getComponent<Rigidbody>();
  Rigidbody* other = connectedBody.get();
  if (!self || !self->bulletBody() || !self->isActiveAndEnabled() ||
      (other && (!other->bulletBody() || !other->isActiveAndEnabled()))) {
    dirty_ = true;  // waits for its bodies
    return;
  }
  // Unlike a missing body, this does not set dirty_, as waiting would not help.
  if (other == self) {
    log::error("Joint connects a body to itself; ignored", &object());
    return;
  }
  constraint_ = build(*self, other);
  builtSelf_ = self;
  builtOther_ = other;
  if (!constraint_) return;
  constraint_->setBreakingImpulseThreshold(impulseThreshold(std::min(breakForce, breakTorque)));
  // Bullet's flag means "disable collisions between the linked bodies", hence the negation.
  w.addConstraint(constraint_, !enableCollision);
}

namespace {

// Frame with x along axis and y as close to up as possible.
btMatrix3x3 basisFromAxis(Vec3 x, Vec3 hint) {
  x = x.normalized();
  // A zero axis has no direction, so x is used instead.
  if (x == Vec3::zero()) x = Vec3::right();
  Vec3 y = projectOnPlane(hint, x).normalized();
  // The hint was parallel to x and left nothing after projection. Up replaces it unless x itself
  // is nearly vertical, in which case forward does.
  if (y == Vec3::zero()) y = projectOnPlane(std::fabs(x.y) < 0.9f ? Vec3::up() : Vec3::forward(), x).normalized();
  const Vec3 z = cross(x, y);
  // The constructor takes its numbers row by row, so this order makes x, y and z the columns.
  return btMatrix3x3(x.x, y.x, z.x, x.y, y.y, z.y, x.z, y.z, z.z);
}

// The joint frame (anchor, local axes) in both bodies' Bullet frames.
void frames(const Joint& j, Rigidbody& self, Rigidbody* other, const btMatrix3x3& localBasis, btTransform& fa,
            btTransform& fb) {
  // A Bullet body's origin is its centre of mass, while the anchor is measured from the object's
  // origin.
  fa = btTransform(localBasis, bt::v(j.anchor - self.centerOfMass()));
  const btTransform worldFrame = self.bulletBody()->getWorldTransform() * fa;
  // The fixed body that stands in for the world sits at the origin unrotated, so its local frame
  // is the world frame itself.
  fb = other ? other->bulletBody()->getWorldTransform().inverse() * worldFrame : worldFrame;
}

btRigidBody& otherBody(Rigidbody* other) { return other ? *other->bulletBody() : btTypedConstraint::getFixedBody(); }

}  // namespace

btTypedConstraint* FixedJoint::build(Rigidbody& self, Rigidbody* other) {
  btTransform fa, fb;
  // Any basis would do here, since all six degrees of freedom are locked; only the frames'
  // agreement matters.
  frames(*this, self, other, btMatrix3x3::getIdentity(), fa, fb);
  return new btFixedConstraint(*self.bulletBody(), otherBody(other), fa, fb);
}

btTypedConstraint* HingeJoint::build(Rigidbody& self, Rigidbody* other) {
  // Bullet hinges turn about the frame's z; put our axis there.
  btMatrix3x3 m = basisFromAxis(axis, Vec3::up());
  const btVector3 x = m.getColumn(0), y = m.getColumn(1), z = m.getColumn(2);
  // The columns become y, z, x. Shifting all three in a cycle, rather than swapping two, keeps the
  // frame right-handed.
  const btMatrix3x3 basis(y.x(), z.x(), x.x(), y.y(), z.y(), x.y(), y.z(), z.z(), x.z());
  btTransform fa, fb;
  frames(*this, self, other, basis, fa, fb);
  auto* h = new btHingeConstraint(*self.bulletBody(), otherBody(other), fa, fb);
  // constraint_ is not assigned until build() returns, so the new hinge is passed explicitly.
  applyLimitsAndMotor(h);
  return h;
}

void HingeJoint::applyLimitsAndMotor(btTypedConstraint* c) {
  // Called without an argument by the setters, this works on the live constraint. If there is
  // none, the fields are read at the next build.
  auto* h = static_cast<btHingeConstraint*>(c ? c : constraint());
  if (!h) return;
  const float d2r = math::deg2rad;
  if (useLimits) h->setLimit(limits.min * d2r, limits.max * d2r);
  else h->setLimit(1.0f, -1.0f);  // lower above upper: free
  // Bullet takes radians per second and the largest impulse per step. With a 0.02 s step, 90
  // degrees per second and 10 N m become about 1.57 and 0.2.
  if (useMotor) h->enableAngularMotor(true, motor.targetVelocity * d2r, motor.force * Time::fixedDeltaTime());
  else h->enableMotor(false);
  // A sleeping body would not react to the new limits or motor.
  if (Rigidbody* rb = getComponent<Rigidbody>()) rb->wakeUp();
}

void HingeJoint::setUseLimits(bool on) {
  useLimits = on;
  applyLimitsAndMotor();
}
void HingeJoint::setLimits(JointLimits l) {
  limits = l;
  applyLimitsAndMotor();
}
void HingeJoint::setUseMotor(bool on) {
  useMotor = on;
  applyLimitsAndMotor();
}
void HingeJoint::setMotor(JointMotor m) {
  motor = m;
  applyLimitsAndMotor();
}

float HingeJoint::angle() const {
  auto* h = static_cast<btHingeConstraint*>(constraint());
  return h ? h->getHingeAngle() * math::rad2deg : 0.0f;
}

// Projects this body's spin relative to the connected body onto the hinge axis in world space.
// Without a connected body the spin is relative to the world.
float HingeJoint::velocity() const {
  Rigidbody* self = getComponent<Rigidbody>();
  if (!self || !constraint()) return 0.0f;
  const Vec3 worldAxis = transform().rotation() * axis.normalized();
  Vec3 w = self->angularVelocity();
  if (Rigidbody* o = connectedBody.get()) w = w - o->angularVelocity();
  return dot(w, worldAxis) * math::rad2deg;
}

btTypedConstraint* CharacterJoint::build(Rigidbody& self, Rigidbody* other) {
  btTransform fa, fb;
  // Bullet's cone-twist joint twists about the frame's x, so axis goes there and swingAxis steers
  // y.
  frames(*this, self, other, basisFromAxis(axis, swingAxis), fa, fb);
  auto* c = new btConeTwistConstraint(*self.bulletBody(), otherBody(other), fa, fb);
  const float d2r = math::deg2rad;
  // Bullet's twist range is symmetric: the wider side of ours.
  const float twist = std::max(std::fabs(lowTwistLimit), std::fabs(highTwistLimit));
  // Limits of -20 and 70 therefore allow 70 degrees of twist each way. Each span is at least 1
  // degree, and swing2Limit goes in ahead of swing1Limit. The last three numbers are softness,
  // bias and relaxation.
  c->setLimit(std::max(1.0f, swing2Limit) * d2r, std::max(1.0f, swing1Limit) * d2r, std::max(1.0f, twist) * d2r,
              0.9f, 0.3f, 1.0f);
  return c;
}

}  // namespace vg
