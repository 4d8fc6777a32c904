#pragma once
// The engine-wide physics world (a service and a module): owns the Bullet
// world, keeps bodies, colliders, joints and wheels in step with their
// objects, runs one simulation step per engine physics step and delivers
// contacts and triggers afterwards, sorted by the pair's instance ids.
//   auto& world = vg::engine().service<vg::PhysicsWorld>();
#include <cstdint>
#include <memory>
#include <span>
#include <vector>

#include "engine/core/Engine.h"
#include "engine/math/Quat.h"
#include "engine/physics/RaycastHit.h"

namespace vg {

class Collider;
class Rigidbody;
class Transform;
class Joint;
class WheelCollider;

class PhysicsWorld : public EngineModule {
 public:
  explicit PhysicsWorld(Engine& engine);
  ~PhysicsWorld() override;
  PhysicsWorld(const PhysicsWorld&) = delete;
  PhysicsWorld& operator=(const PhysicsWorld&) = delete;

  // Physics runs before the other fixed-step modules.
  int order() const override { return -100; }
  void fixedStep(float dt) override;

  Vec3 gravity() const;
  void setGravity(Vec3 g);
  bool queriesHitTriggers() const { return queriesHitTriggers_; }
  void setQueriesHitTriggers(bool hit) { queriesHitTriggers_ = hit; }
  int64_t stepCount() const { return steps_; }
  // Pairs of bodies or colliders in contact after the last step (manifolds holding a point).
  int touchingPairCount() const;

  // Contacts between exactly these two colliders are skipped (for colliders
  // inside one body compound the pair of bodies is ignored).
  void ignoreCollision(Collider& a, Collider& b, bool ignore = true);
  bool isIgnoringCollision(const Collider& a, const Collider& b) const;

  // Queries (see Physics.h for the game-facing forms). Directions need not
  // be normalised; zero or NaN input is refused with a logged error.
  bool raycast(Vec3 origin, Vec3 dir, RaycastHit* hit, float maxDistance, uint32_t mask,
               QueryTriggers triggers);
  int raycastAll(Vec3 origin, Vec3 dir, std::vector<RaycastHit>& out, float maxDistance,
                 uint32_t mask, QueryTriggers triggers);
  enum class CastShape { Sphere, Box, Capsule };
  struct CastVolume {
    CastShape shape = CastShape::Sphere;
    Vec3 center;
    Quat rotation;
    Vec3 halfExtents;   // box
    float radius = 0;   // sphere, capsule
    float halfHeight = 0;  // capsule: centre to cap centre, along the rotation's y
  };
  int shapeCast(const CastVolume& v, Vec3 dir, std::vector<RaycastHit>& out, float maxDistance,
                uint32_t mask, QueryTriggers triggers, bool all);
  int overlap(const CastVolume& v, std::vector<Collider*>& out, uint32_t mask, QueryTriggers triggers);
  // The same, into a caller's buffer: the first out.size() of what the vector forms return
  // (hits nearest first, colliders by instance id). They allocate nothing.
  int raycastInto(Vec3 origin, Vec3 dir, std::span<RaycastHit> out, float maxDistance,
                  uint32_t mask, QueryTriggers triggers);
  int shapeCastInto(const CastVolume& v, Vec3 dir, std::span<RaycastHit> out, float maxDistance,
                    uint32_t mask, QueryTriggers triggers);
  int overlapInto(const CastVolume& v, std::span<Collider*> out, uint32_t mask,
                  QueryTriggers triggers);

  // Picks up colliders and bodies added or changed since the last step, and the poses written
  // through Rigidbody::setPosition / setRotation since.
  void flush();
  // Pushes moved static colliders and kinematic bodies to Bullet now.
  void syncTransforms();
  // A body's pose was written: it (with the triggers and bodies under it) goes to Bullet before
  // the next query or step; the rest of the world is not looked at.
  void poseWritten(Rigidbody* b);

  // Registration, called by the components.
  void addCollider(Collider* c);
  void removeCollider(Collider* c);
  void colliderChanged(Collider* c);
  void addBody(Rigidbody* b);
  void removeBody(Rigidbody* b);
  void bodyChanged(Rigidbody* b);
  void addJoint(Joint* j);
  void removeJoint(Joint* j);
  void addWheel(WheelCollider* w);
  void removeWheel(WheelCollider* w);

  struct Impl;
  Impl& impl() { return *impl_; }

 private:
  void buildStandalone(Collider* c);
  void dropStandalone(Collider* c);
  void rebuildBody(Rigidbody* b);
  void syncStandalone(size_t slot, int layer, uint32_t mask);
  void wakeTrigger(Collider* c);
  // layersHeld: no object changed layer since the last look, so the body's own is not read.
  void syncBody(Rigidbody* b, bool layersHeld = false);
  void syncMoved(Rigidbody* b);
  void syncPosed();
  void settleTriggers();
  void resolveAttachment(Collider* c);
  void syncBeforeStep(float dt);
  void writeBack();
  void dispatchContacts();
  void endPairsOf(Collider* c);
  void refreshIgnored();
  void detachShape(Rigidbody* b, Collider* c);
  void spareShape(Collider* c);
  void takeShape(Collider* c);
  void markCollidersBelow(Transform& t);
  static Vec3 preStepVelocity(Rigidbody* rb, Vec3 p);

  Engine& engine_;
  std::unique_ptr<Impl> impl_;
  bool queriesHitTriggers_ = true;
  int64_t steps_ = 0;
  bool inStep_ = false;
};

}  // namespace vg
