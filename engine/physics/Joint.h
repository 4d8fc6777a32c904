#pragma once
// Base of joints: links this object's Rigidbody to connectedBody (or to the
// world when empty). Anchor and axis are in this body's local space. A joint
// whose break force or torque is exceeded breaks: the object receives
// "onJointBreak" (the force as argument) and the joint is removed.
#include <limits>

#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/math/Vec3.h"

class btTypedConstraint;

namespace vg {

class Rigidbody;
class PhysicsWorld;

class Joint : public Component {
  VG_TYPE(Joint)
 public:
  Ref<Rigidbody> connectedBody;
  Vec3 anchor = Vec3::zero();
  Vec3 axis = Vec3::right();
  float breakForce = std::numeric_limits<float>::infinity();   // N
  float breakTorque = std::numeric_limits<float>::infinity();  // N m
  bool enableCollision = false;  // between the two linked bodies

  void onEnable() override;
  void onDisable() override;
  void onDestroy() override;

  void setConnectedBody(Rigidbody* body);
  void setBreakForce(float f);
  void setBreakTorque(float t);
  bool broken() const { return broken_; }
  // World position of the anchor.
  Vec3 worldAnchor() const;

  // Engine side.
  virtual btTypedConstraint* build(Rigidbody& self, Rigidbody* other) = 0;
  btTypedConstraint* constraint() const { return constraint_; }

 protected:
  void rebuild();
  PhysicsWorld* world_ = nullptr;

 private:
  friend class PhysicsWorld;
  btTypedConstraint* constraint_ = nullptr;
  Rigidbody* builtSelf_ = nullptr;
  Rigidbody* builtOther_ = nullptr;
  bool broken_ = false;
  bool dirty_ = false;
};

class FixedJoint : public Joint {
  VG_TYPE(FixedJoint)
 public:
  btTypedConstraint* build(Rigidbody& self, Rigidbody* other) override;
};

struct JointLimits {
  VG_TYPE(JointLimits)
 public:
  float min = 0.0f;  // degrees
  float max = 0.0f;
};

struct JointMotor {
  VG_TYPE(JointMotor)
 public:
  float targetVelocity = 0.0f;  // degrees per second
  float force = 0.0f;           // N m
};

class HingeJoint : public Joint {
  VG_TYPE(HingeJoint)
 public:
  bool useLimits = false;
  JointLimits limits;
  bool useMotor = false;
  JointMotor motor;

  void setUseLimits(bool on);
  void setLimits(JointLimits l);
  void setUseMotor(bool on);
  void setMotor(JointMotor m);
  // Current angle in degrees from the pose at creation, and its rate.
  float angle() const;
  float velocity() const;

  btTypedConstraint* build(Rigidbody& self, Rigidbody* other) override;

 private:
  void applyLimitsAndMotor(btTypedConstraint* c = nullptr);
};

// Ragdoll joint: twist about axis, swing in a cone about the other two axes.
class CharacterJoint : public Joint {
  VG_TYPE(CharacterJoint)
 public:
  Vec3 swingAxis = Vec3::up();
  float lowTwistLimit = -20.0f;  // degrees
  float highTwistLimit = 70.0f;
  float swing1Limit = 40.0f;
  float swing2Limit = 40.0f;

  btTypedConstraint* build(Rigidbody& self, Rigidbody* other) override;
};

}  // namespace vg
