/*
 * Simulates a wheel as one ray cast down the suspension plus impulses on the body carrying it; the
 * wheel has no rigid body of its own. Within a step, probe() finds the ground and caches the body,
 * prepare() applies suspension and drive and sets the grip limits, solveFriction() corrects the
 * contact velocity within those limits, and finish() updates the wheel's spin. That order matters,
 * since each stage reads members stored by the ones before it. Friction can run in several passes
 * because the impulse given so far is kept in accF_ and accS_.
 */
#include "engine/physics/WheelCollider.h"

#include <BulletCollision/NarrowPhaseCollision/btRaycastCallback.h>
#include <LinearMath/btAabbUtil2.h>

#include <algorithm>
#include <cmath>

#include "engine/core/Engine.h"
#include "engine/core/Layers.h"
#include "engine/core/Log.h"
#include "engine/core/Reflect.h"
#include "engine/physics/BulletUtil.h"
#include "engine/physics/Collider.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/Rigidbody.h"

namespace vg {

void JointSpring::describe(TypeBuilder<JointSpring>& b) {
  b.field("spring", &JointSpring::spring)
      .field("damper", &JointSpring::damper)
      .field("targetPosition", &JointSpring::targetPosition);
}
VG_REGISTER(JointSpring, "JointSpring")

void WheelFrictionCurve::describe(TypeBuilder<WheelFrictionCurve>& b) {
  b.field("extremumSlip", &WheelFrictionCurve::extremumSlip)
      .field("extremumValue", &WheelFrictionCurve::extremumValue)
      .field("asymptoteSlip", &WheelFrictionCurve::asymptoteSlip)
      .field("asymptoteValue", &WheelFrictionCurve::asymptoteValue)
      .field("stiffness", &WheelFrictionCurve::stiffness);
}
VG_REGISTER(WheelFrictionCurve, "WheelFrictionCurve")

void WheelCollider::describe(TypeBuilder<WheelCollider>& b) {
  b.field("mass", &WheelCollider::mass)
      .field("radius", &WheelCollider::radius)
      .field("wheelDampingRate", &WheelCollider::wheelDampingRate)
      .field("suspensionDistance", &WheelCollider::suspensionDistance)
      .field("forceAppPointDistance", &WheelCollider::forceAppPointDistance)
      .field("center", &WheelCollider::center)
      .field("suspensionSpring", &WheelCollider::suspensionSpring)
      .field("forwardFriction", &WheelCollider::forwardFriction)
      .field("sidewaysFriction", &WheelCollider::sidewaysFriction);
}
VG_REGISTER(WheelCollider, "WheelCollider")

float WheelFrictionCurve::evaluate(float slip) const {
  // The curve is symmetric: slipping backward grips like slipping forward.
  slip = std::fabs(slip);
  auto smooth = [](float t) { return t * t * (3.0f - 2.0f * t); };
  float v;
  if (slip <= extremumSlip) {
    // An extremumSlip of zero would divide by zero here, so the peak value is used directly.
    v = extremumSlip > 0 ? extremumValue * smooth(slip / extremumSlip) : extremumValue;
  } else if (slip < asymptoteSlip) {
    // With the extremum at slip 0.4, value 1, and the asymptote at slip 0.8, value 0.5, a slip of
    // 0.6 gives t = 0.5 and a value of 0.75 before stiffness.
    const float t = (slip - extremumSlip) / (asymptoteSlip - extremumSlip);
    v = extremumValue + (asymptoteValue - extremumValue) * smooth(t);
  } else {
    v = asymptoteValue;
  }
  return v * stiffness;
}

void WheelCollider::onEnable() {
  engine().service<PhysicsWorld>().addWheel(this);
}
void WheelCollider::onDisable() {
  if (world_) world_->removeWheel(this);
}

void WheelCollider::setRadius(float r) {
  // prepare() and finish() divide by radius, so zero, negative and non-finite values are refused
  // and the old radius stays.
  if (!(std::isfinite(r) && r > 0)) {
    log::error("WheelCollider radius must be a positive number, found " + std::to_string(r),
               &object());
    return;
  }
  radius = r;
}

Rigidbody* WheelCollider::attachedRigidbody() const {
  // The search ends at the first Rigidbody found: if that one is disabled or has no Bullet body
  // the result is null, even when another sits higher up.
  Rigidbody* rb = object().getComponentInParent<Rigidbody>();
  return rb && rb->bulletBody() && rb->isActiveAndEnabled() ? rb : nullptr;
}

bool WheelCollider::getGroundHit(WheelHit& hit) const {
  // In the air the caller's hit is left untouched.
  if (!grounded_) return false;
  hit = hit_;
  return true;
}

float WheelCollider::rpm() const {
  // From radians per second to turns per minute: 10 rad/s is about 95.5 rpm.
  return omega_ * 60.0f / (2.0f * math::pi);
}

void WheelCollider::getWorldPose(Vec3& position, Quat& rotation) const {
  const Transform& t = transform();
  const Vec3 up = t.up();
  const Vec3 mount = t.transformPoint(center);
  // The ray starts at the mount and ends at the ground, so the wheel's centre is one radius short
  // of the hit: a hit at 0.45 with radius 0.3 puts it 0.15 below the mount. In the air the wheel
  // hangs at full extension.
  const float travel = grounded_ ? std::max(0.0f, hitDistance_ - radius) : suspensionDistance;
  position = mount - up * std::min(travel, suspensionDistance);
  // Roll is applied inside the steered frame, so the axle turns with the steering.
  rotation = t.rotation() * Quat::angleAxis(steerAngle, Vec3::up()) *
             Quat::angleAxis(spin_, Vec3::right());
}

namespace {

// The suspension ray. Bullet's own ray test against convex shapes (its sub-simplex cast) lands up
// to a few centimetres off on large boxes such as a road slab, differently each step, and a parked
// car bobbed on that noise. Boxes are therefore hit exactly here (a slab test in the box's frame);
// other shapes go through Bullet's test with the GJK cast, which is precise but slower.
struct WheelCast : btBroadphaseRayCallback {
  btVector3 from, to;
  btTransform fromTf, toTf;
  const btCollisionObject* self = nullptr;
  int mask = 0;
  btScalar best = 1;  // fraction along the ray
  const btCollisionObject* hitObject = nullptr;
  btVector3 hitNormal{0, 1, 0};

  WheelCast(const btVector3& a, const btVector3& b, const btCollisionObject* s, int m)
      : from(a), to(b), self(s), mask(m) {
    fromTf.setIdentity();
    fromTf.setOrigin(a);
    toTf.setIdentity();
    toTf.setOrigin(b);
    // The ends must differ for this to have a direction; probe() ensures it by requiring a
    // positive length.
    const btVector3 dir = (b - a).normalized();
    for (int i = 0; i < 3; ++i) {
      m_rayDirectionInverse[i] =
          dir[i] == btScalar(0) ? btScalar(BT_LARGE_FLOAT) : btScalar(1) / dir[i];
      m_signs[i] = m_rayDirectionInverse[i] < 0;
    }
    m_lambda_max = dir.dot(b - a);
  }

  bool process(const btBroadphaseProxy* p) override {
    // Nothing can be nearer than a hit at the ray's start.
    if (best == btScalar(0)) return false;
    auto* o = static_cast<btCollisionObject*>(p->m_clientObject);
    if (o == self || o->getUserIndex() == bt::kQuery) return true;
    if (o->getCollisionFlags() & btCollisionObject::CF_NO_CONTACT_RESPONSE)
      return true;  // triggers
    // The filter is one-way: the other object's group is tested against the wheel's mask, but its
    // own mask is not consulted.
    if (!(p->m_collisionFilterGroup & mask)) return true;
    const btCollisionShape* shape = o->getCollisionShape();
    const btTransform& tf = o->getWorldTransform();
    // This catches only an object whose whole shape is a box; a box inside a compound takes the
    // Bullet path below.
    if (shape->getShapeType() == BOX_SHAPE_PROXYTYPE) {
      const btVector3 half = static_cast<const btBoxShape*>(shape)->getHalfExtentsWithMargin();
      // Passed in as the nearest hit so far and returned as the entry fraction, so boxes farther
      // along the ray are rejected.
      btScalar t = best;
      btVector3 n(0, 0, 0);
      if (btRayAabb(tf.invXform(from), tf.invXform(to), -half, half, t, n) && t < best) {
        best = t;
        hitObject = o;
        // btRayAabb's normal points into the box. Starting inside it: touching at once, facing back
        // along the ray.
        hitNormal = n.fuzzyZero() ? (from - to).normalized() : tf.getBasis() * -n;
      }
      return true;
    }
    btCollisionWorld::ClosestRayResultCallback ray(from, to);
    // Starting from the best fraction lets Bullet discard hits beyond it.
    ray.m_closestHitFraction = best;
    ray.m_flags |= btTriangleRaycastCallback::kF_UseGjkConvexCastRaytest;
    btCollisionWorld::rayTestSingle(fromTf, toTf, o, shape, tf, ray);
    if (ray.hasHit() && ray.m_closestHitFraction < best) {
      best = ray.m_closestHitFraction;
      hitObject = o;
      hitNormal = ray.m_hitNormalWorld;
    }
    return true;
  }
};

}  // namespace

// Clears grounded_ first so that an early return cannot leave last step's contact in force. The
// body is looked up once here and kept in body_ for the rest of the step.
bool WheelCollider::probe() {
  grounded_ = false;
  body_ = attachedRigidbody();
  Rigidbody* rb = body_;
  if (!rb || !world_ || rb->isKinematic) return false;
  const Transform& t = transform();
  const Vec3 up = t.up();
  const Vec3 mount = t.transformPoint(center);
  // Long enough to reach the tyre's bottom at full extension: suspension 0.3 and radius 0.35 cast
  // 0.65, and a hit at fraction 0.8 gives hitDistance_ 0.52.
  const float len = suspensionDistance + radius;
  if (!bt::finite(mount) || !(len > 0)) return false;
  const btVector3 from = bt::v(mount), to = bt::v(mount - up * len);
  // The carrying body is excluded so the ray does not hit its own colliders, and the mask comes
  // from that body's layer, not from the wheel object's.
  WheelCast ray(from, to, rb->bulletBody(),
                static_cast<int>(layers::collisionMask(rb->object().layer())));
  world_->impl().world.getBroadphase()->rayTest(from, to, ray);
  if (!ray.hitObject) return false;
  grounded_ = true;
  hitDistance_ = float(ray.best) * len;
  hit_ = WheelHit{};
  hit_.point = bt::v(from.lerp(to, ray.best));
  hit_.normal = bt::v(ray.hitNormal).normalized();
  hit_.collider = bt::colliderOf(ray.hitObject, -1);
  return true;
}

void WheelCollider::prepare(float dt) {
  Rigidbody* rb = body_;
  // Cleared up front: on the early returns below, solveFriction() and finish() then do nothing.
  active_ = false;
  if (!rb || rb->isKinematic || !world_) return;
  btRigidBody* body = rb->bulletBody();
  // Inertia of a solid disc, with a floor that keeps the divisions finite for a tiny or massless
  // wheel. Mass 20 and radius 0.35 give 1.225.
  const float wheelInertia = std::max(0.01f, 0.5f * mass * radius * radius);
  if (!grounded_) {
    // Free wheel: torque spins it, brake and bearing slow it.
    omega_ += motorTorque / wheelInertia * dt;
    const float slow = (brakeTorque / wheelInertia + wheelDampingRate) * dt;
    // Slowing stops at zero instead of reversing the wheel: a slow of 0.5 takes 2 to 1.5, but 0.3
    // to 0.
    omega_ = std::fabs(omega_) <= slow ? 0.0f : omega_ - std::copysign(slow, omega_);
    spin_ = std::fmod(spin_ + omega_ * dt * math::rad2deg, 360.0f);
    sprung_ = 0;
    return;
  }
  const Transform& t = transform();
  const Vec3 up = t.up();
  const Vec3 n = hit_.normal;
  const Vec3 p = hit_.point;
  const Vec3 vRel = relativeVelocity(p);

  // Suspension: compression measured from full extension.
  const float compression =
      std::clamp(suspensionDistance + radius - hitDistance_, 0.0f, suspensionDistance + radius);
  // A targetPosition of 1 puts the spring's zero-force point at full extension, 0 at full
  // compression. With distance 0.3 and target 0.5 it is 0.15, so a compression of 0.2 under spring
  // 35000 pushes with 1750.
  const float rest = suspensionDistance * (1.0f - math::clamp01(suspensionSpring.targetPosition));
  // Positive while the body sinks toward the ground, so the damper adds load in compression and
  // removes it in rebound.
  const float compressionSpeed = -dot(vRel, up);
  float load =
      suspensionSpring.spring * (compression - rest) + suspensionSpring.damper * compressionSpeed;
  // Bottoming out: the spring stiffens sharply so the body never sinks through the wheel.
  if (compression > suspensionDistance)
    load += suspensionSpring.spring * 10.0f * (compression - suspensionDistance);
  // The suspension can push but not pull; a negative load would also turn the grip limits below
  // negative.
  load = std::max(0.0f, load);
  hit_.force = load;
  // The load expressed as a carried mass, with a fixed 9.81 whatever the world's gravity: 3924 N
  // gives 400 kg.
  sprung_ = load / 9.81f;

  // Tyre frame on the ground plane.
  const Vec3 carForward =
      t.rotation() * (Quat::angleAxis(steerAngle, Vec3::up()) * Vec3::forward());
  Vec3 fwd = projectOnPlane(carForward, n).normalized();
  // A wheel pointing straight along the ground normal has no direction left after projection, so
  // the object's own forward is tried.
  if (fwd == Vec3::zero()) fwd = projectOnPlane(t.forward(), n).normalized();
  const Vec3 side = cross(n, fwd).normalized();
  hit_.forwardDir = fwd;
  hit_.sidewaysDir = side;
  // A world-space point, from which the centre of mass is subtracted at use. Raising it above the
  // contact changes the lever arm of the impulses; velocities are still measured at the contact.
  rel_ = p + up * forceAppPointDistance;

  const float vf = dot(vRel, fwd);
  const float vs = dot(vRel, side);
  // Grip: full up to the extremum slip, then the curve falls toward the asymptote.
  auto grip = [](const WheelFrictionCurve& c, float slip) {
    // The curve itself starts near zero grip at zero slip, which could not hold a parked car.
    return std::fabs(slip) <= c.extremumSlip ? c.extremumValue * c.stiffness : c.evaluate(slip);
  };
  // Slip is a speed, not a ratio, and is positive when the tyre's surface outruns the ground.
  const float slipF = omega_ * radius - vf;
  // Limits are impulses for the whole step: grip 1 under a load of 4000 with dt 0.02 allows 80.
  limitF_ = grip(forwardFriction, slipF) * load * dt;
  limitS_ = grip(sidewaysFriction, vs) * load * dt;
  brakeMax_ =
      std::max(0.0f, brakeTorque) / radius * dt + load * 0.015f * dt;  // brake plus rolling loss
  // Torque 1500 on radius 0.3 asks for an impulse of 100 over dt 0.02; with a limit of 80, drive_
  // is 80 and spinning_ becomes true.
  drive_ = std::clamp(motorTorque / radius * dt, -limitF_, limitF_);
  spinning_ = std::fabs(motorTorque / radius * dt) > limitF_;
  // The totals belong to one step; left over, they would use up this step's friction limits.
  accF_ = accS_ = 0;
  hit_.forwardSlip = slipF;
  hit_.sidewaysSlip = vs;

  // Suspension and drive go in once, before the friction passes, so those passes see the velocity
  // they produce.
  body->applyImpulse(bt::v(up * (load * dt) + fwd * drive_),
                     bt::v(rel_) - body->getCenterOfMassPosition());
  body->activate(true);
  active_ = true;
}

// Speed of the contact against whatever it stands on, so a car on a moving body is held relative
// to that body. Ground without a Rigidbody counts as still.
Vec3 WheelCollider::relativeVelocity(Vec3 p) const {
  Rigidbody* rb = body_;
  Rigidbody* groundBody = hit_.collider ? hit_.collider->attachedRigidbody() : nullptr;
  return rb->getPointVelocity(p) - (groundBody ? groundBody->getPointVelocity(p) : Vec3::zero());
}

void WheelCollider::solveFriction(float dt) {
  // Also guards body_, which is known to be usable only once prepare() has set active_.
  if (!active_) return;
  btRigidBody* body = body_->bulletBody();
  const btVector3 rel = bt::v(rel_) - body->getCenterOfMassPosition();
  auto effMass = [&](Vec3 dir) {
    const btVector3 rc = rel.cross(bt::v(dir));
    // Inverse mass felt at rel_ along dir, including the turning the impulse causes; its
    // reciprocal converts a wanted velocity change into an impulse.
    const float inv = float(body->getInvMass() + rc.dot(body->getInvInertiaTensorWorld() * rc));
    return inv > 0 ? 1.0f / inv : 0.0f;
  };
  const Vec3 g = world_->gravity();
  const Vec3 v = relativeVelocity(hit_.point);
  const Vec3 fwd = hit_.forwardDir, side = hit_.sidewaysDir;
  // Each pass drives the contact toward standing still after this step's gravity, so a parked car
  // does not creep.
  const float wantF = -effMass(fwd) * (dot(v, fwd) + dot(g, fwd) * dt);
  const float wantS = -effMass(side) * (dot(v, side) + dot(g, side) * dt);
  // Forward friction comes only from the brake and rolling loss, so an unbraked wheel coasts, and
  // it may use only the grip the drive has left.
  const float fMax = std::min(brakeMax_, std::max(0.0f, limitF_ - std::fabs(drive_)));
  const float newF = std::clamp(accF_ + wantF, -fMax, fMax);
  // Friction circle: what the forward direction uses is not there sideways.
  const float usedF = limitF_ > 0 ? std::min(1.0f, std::fabs(drive_ + newF) / limitF_) : 1.0f;
  // Using 0.6 of the forward limit leaves 0.8 of the sideways one; using all of it leaves none, so
  // the wheel slides.
  const float sMax = limitS_ * std::sqrt(std::max(0.0f, 1.0f - usedF * usedF));
  const float newS = std::clamp(accS_ + wantS, -sMax, sMax);
  // Only the change in the clamped totals is applied, so a later pass can take back what an
  // earlier one gave. With accF_ 30, fMax 50 and wantF 40, the total becomes 50 and 20 is applied.
  const Vec3 impulse = fwd * (newF - accF_) + side * (newS - accS_);
  accF_ = newF;
  accS_ = newS;
  if (bt::finite(impulse)) body->applyImpulse(bt::v(impulse), rel);
}

void WheelCollider::finish(float dt) {
  if (!active_) return;
  // Read again because the friction passes have changed the body's velocity.
  const float vf = dot(relativeVelocity(hit_.point), hit_.forwardDir);
  // Needed only for a spinning wheel: with torque 1500, drive_ 80, radius 0.3 and dt 0.02, the
  // ground takes 1200 and the remaining 300 speeds the wheel up.
  const float wheelInertia = std::max(0.01f, 0.5f * mass * radius * radius);
  // Rolls with the ground; spins up past it when the drive outgrows the grip; locks under a hard
  // brake.
  if (spinning_)
    omega_ += (motorTorque - drive_ / dt * radius) / wheelInertia * dt;
  else
    omega_ = vf / radius;
  // Comes after both cases, so a braked wheel at near standstill stops even if the drive had it
  // spinning.
  if (brakeTorque > 0 && std::fabs(vf) < 0.05f) omega_ = 0;
  spin_ = std::fmod(spin_ + omega_ * dt * math::rad2deg, 360.0f);
}

}  // namespace vg
