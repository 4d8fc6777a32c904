#pragma once
// A simulated body. Colliders on its object and its children (down to the
// next Rigidbody) make up its shape. Dynamic bodies write their pose back to
// the transform after each step; kinematic bodies follow their transform.
// Setting the transform (or position / rotation here) teleports the body.
#include <cstdint>
#include <vector>

#include "engine/core/Component.h"
#include "engine/math/Quat.h"

class btRigidBody;
class btCompoundShape;

namespace vg {

class Collider;
class PhysicsWorld;

enum class ForceMode { Force, Acceleration, Impulse, VelocityChange };

// Locks per world axis.
enum RigidbodyConstraints : uint32_t {
  FreezeNone = 0,
  FreezePositionX = 2,
  FreezePositionY = 4,
  FreezePositionZ = 8,
  FreezeRotationX = 16,
  FreezeRotationY = 32,
  FreezeRotationZ = 64,
  FreezePosition = 14,
  FreezeRotation = 112,
  FreezeAll = 126,
};

class Rigidbody final : public Component {
  VG_TYPE(Rigidbody)
 public:
  float mass = 1.0f;  // kg
  float drag = 0.0f;  // linear damping per second
  float angularDrag = 0.05f;
  bool useGravity = true;
  bool isKinematic = false;
  uint32_t constraints = FreezeNone;
  float maxAngularVelocity = 7.0f;  // rad/s
  bool continuous = false;          // swept contacts for fast small bodies

  Rigidbody();
  ~Rigidbody() override;
  void onEnable() override;
  void onDisable() override;
  void onDestroy() override;

  void setMass(float m);
  void setDrag(float d) { drag = d; }
  void setAngularDrag(float d) { angularDrag = d; }
  void setUseGravity(bool g);
  void setIsKinematic(bool k);
  void setConstraints(uint32_t c);
  void setFreezeRotation(bool freeze);
  bool freezeRotation() const { return (constraints & FreezeRotation) == FreezeRotation; }
  void setMaxAngularVelocity(float w) { maxAngularVelocity = w; }

  Vec3 velocity() const;
  void setVelocity(Vec3 v);
  Vec3 angularVelocity() const;  // rad/s, world
  void setAngularVelocity(Vec3 w);
  // Velocity of a world point moving with the body.
  Vec3 getPointVelocity(Vec3 worldPoint) const;

  Vec3 position() const;
  void setPosition(Vec3 p);
  Quat rotation() const;
  void setRotation(Quat q);
  // Kinematic bodies: move there over the next step (pushes what is in the way).
  void movePosition(Vec3 p);
  void moveRotation(Quat q);

  void sleep();
  void wakeUp();
  bool isSleeping() const;

  // Centre of mass in the object's local space; by default the volume
  // centre of the colliders.
  Vec3 centerOfMass() const { return com_; }
  void setCenterOfMass(Vec3 local);
  void resetCenterOfMass();
  Vec3 worldCenterOfMass() const;
  // Principal moments (kg m^2) along the body's local axes.
  Vec3 inertiaTensor() const { return inertia_; }
  void setInertiaTensor(Vec3 moments);
  void resetInertiaTensor();

  void addForce(Vec3 force, ForceMode mode = ForceMode::Force);
  void addRelativeForce(Vec3 force, ForceMode mode = ForceMode::Force);
  void addTorque(Vec3 torque, ForceMode mode = ForceMode::Force);
  void addRelativeTorque(Vec3 torque, ForceMode mode = ForceMode::Force);
  void addForceAtPosition(Vec3 force, Vec3 position, ForceMode mode = ForceMode::Force);
  // Falls off linearly (1 - d / radius) from the explosion to the body's
  // closest surface point; upwardsModifier lifts the apparent centre.
  void addExplosionForce(float force, Vec3 position, float radius, float upwardsModifier = 0.0f,
                         ForceMode mode = ForceMode::Force);

  // The colliders making up the body (pending additions included).
  const std::vector<Collider*>& colliders() const;
  btRigidBody* bulletBody() const { return body_; }

 private:
  friend class PhysicsWorld;
  friend class Collider;
  bool ready() const { return body_ && world_; }
  void applyMassProps();
  void applyFlags();
  bool validVector(Vec3 v, const char* what) const;

  PhysicsWorld* world_ = nullptr;
  btRigidBody* body_ = nullptr;
  btCompoundShape* compound_ = nullptr;
  // Kept while the body is off the world, for the next enable.
  btRigidBody* spareBody_ = nullptr;
  btCompoundShape* spareCompound_ = nullptr;
  std::vector<Collider*> colliders_;
  Vec3 com_ = Vec3::zero();
  Vec3 inertia_ = Vec3::one();
  bool comOverride_ = false;
  bool inertiaOverride_ = false;
  bool dirty_ = false;
  bool inWorld_ = false;
  bool hasMoveTarget_ = false;
  Vec3 movePos_;
  Quat moveRot_;
  Vec3 preLin_;  // velocities before the step, for contact reports
  Vec3 preAng_;
  Vec3 preCom_;
  Vec3 lastPos_;  // pose last written to the transform, to spot teleports
  Quat lastRot_;
  uint64_t syncStamp_ =
      0;  // Transform::currentStamp() when lastPos_ / lastRot_ matched the transform
  int depth_ = 0;
  int cachedLayer_ = -1;
  // What moves with a pose write here: triggers riding on the body (their own Bullet objects)
  // and the bodies nearest below it.
  std::vector<Collider*> riders_;
  std::vector<Rigidbody*> childBodies_;
  Rigidbody* parentBody_ = nullptr;
  bool posePending_ = false;  // in the world's list of pose writes not yet pushed to Bullet
};

}  // namespace vg
