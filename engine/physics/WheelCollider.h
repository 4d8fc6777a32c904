#pragma once
// A car wheel: a ray from the wheel's mount (the object's position plus
// centre) down the car's up axis, a spring-damper suspension, and tyre grip
// from two friction curves. Forces go to the Rigidbody above the wheel.
// The grip below the extremum slip is treated as full grip so a parked or
// braked car stays put on a slope instead of creeping.
#include "engine/core/Component.h"
#include "engine/math/Quat.h"

namespace vg {

class Collider;
class Rigidbody;
class PhysicsWorld;

struct JointSpring {
  VG_TYPE(JointSpring)
 public:
  float spring = 35000.0f;      // N per m
  float damper = 4500.0f;       // N per m/s
  float targetPosition = 0.5f;  // rest point along the travel, 0 top .. 1 fully extended
};

struct WheelFrictionCurve {
  VG_TYPE(WheelFrictionCurve)
 public:
  float extremumSlip = 0.4f;
  float extremumValue = 1.0f;
  float asymptoteSlip = 0.8f;
  float asymptoteValue = 0.5f;
  float stiffness = 1.0f;

  // Grip coefficient at a slip (m/s).
  float evaluate(float slip) const;
};

struct WheelHit {
  Vec3 point;
  Vec3 normal;
  Vec3 forwardDir;
  Vec3 sidewaysDir;
  float force = 0.0f;  // suspension force, N
  float forwardSlip = 0.0f;
  float sidewaysSlip = 0.0f;
  Collider* collider = nullptr;
};

class WheelCollider : public Component {
  VG_TYPE(WheelCollider)
 public:
  float mass = 20.0f;
  float radius = 0.5f;
  float wheelDampingRate = 0.25f;
  float suspensionDistance = 0.3f;
  float forceAppPointDistance = 0.0f;  // up from the wheel base
  Vec3 center = Vec3::zero();
  JointSpring suspensionSpring;
  WheelFrictionCurve forwardFriction;
  WheelFrictionCurve sidewaysFriction{0.2f, 1.0f, 0.5f, 0.75f, 1.0f};

  // Driver input, read each physics step.
  float motorTorque = 0.0f;  // N m, + forward
  float brakeTorque = 0.0f;  // N m, >= 0
  float steerAngle = 0.0f;   // degrees about the car's up, + to the right

  void onEnable() override;
  void onDisable() override;

  void setRadius(float r);
  bool isGrounded() const { return grounded_; }
  bool getGroundHit(WheelHit& hit) const;
  float rpm() const;
  // Pose for the visual wheel: suspension travel, steering and spin.
  void getWorldPose(Vec3& position, Quat& rotation) const;
  Rigidbody* attachedRigidbody() const;
  float sprungMass() const { return sprung_; }

  // Engine side, each step: cast, suspension and drive, a few friction passes, spin.
  bool probe();
  void prepare(float dt);
  void solveFriction(float dt);
  void finish(float dt);

 private:
  friend class PhysicsWorld;
  PhysicsWorld* world_ = nullptr;
  WheelHit hit_;
  bool grounded_ = false;
  float hitDistance_ = 0.0f;
  float omega_ = 0.0f;  // rad/s
  float spin_ = 0.0f;   // degrees, for the visual
  float sprung_ = 0.0f;
  Rigidbody* body_ = nullptr;  // the car's body, looked up once a step by probe()
  Vec3 relativeVelocity(Vec3 p) const;
  Vec3 rel_;
  float limitF_ = 0, limitS_ = 0, brakeMax_ = 0, drive_ = 0, accF_ = 0, accS_ = 0;
  bool spinning_ = false;
  bool active_ = false;
};

}  // namespace vg
