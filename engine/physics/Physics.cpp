/*
 * Forwards game-facing queries and settings to the PhysicsWorld of the current engine. Casts and
 * overlaps pack their arguments into a CastVolume, which the world sweeps or tests, while rays and
 * lines go to its ray functions. Results come back as a bool with a hit, a new vector, or a count
 * of entries written to the caller's span. The single-hit shape casts share one scratch list per
 * thread. Layer rules go to the global layer table instead of the world.
 */
#include "engine/physics/Physics.h"

#include <algorithm>

#include "engine/core/Engine.h"
#include "engine/core/Layers.h"
#include "engine/physics/PhysicsWorld.h"

namespace vg {

namespace {

// Looked up on each call, so no pointer is kept here that could outlive an engine.
PhysicsWorld& world() { return engine().service<PhysicsWorld>(); }

using Volume = PhysicsWorld::CastVolume;

Volume sphere(Vec3 c, float r) {
  Volume v;
  v.shape = PhysicsWorld::CastShape::Sphere;
  v.center = c;
  v.radius = r;
  return v;
}

// Builds the volume from the two cap centres. For a = (0,0,0), b = (0,2,0) and r = 0.5 the centre
// is (0,1,0), the rotation leaves up as it is and halfHeight is 1; the caps add r at each end, 3
// in total. Swapping a and b gives the same solid.
Volume capsule(Vec3 a, Vec3 b, float r) {
  Volume v;
  v.shape = PhysicsWorld::CastShape::Capsule;
  v.center = (a + b) * 0.5f;
  v.rotation = Quat::fromToRotation(Vec3::up(), b - a);
  // Coinciding points give no axis to turn toward. The negated test also catches a NaN length,
  // which a plain less-than would let through.
  if (!((b - a).sqrLength() > 1e-12f)) v.rotation = Quat::identity();
  v.radius = r;
  v.halfHeight = distance(a, b) * 0.5f;
  return v;
}

// Reused so that single-hit casts need not allocate a list each time. Its contents last only until
// the next such cast on this thread, so the hit is copied out at once.
thread_local std::vector<RaycastHit> tHits;

}  // namespace

bool Physics::raycast(Vec3 origin, Vec3 direction, float maxDistance, uint32_t layerMask, QueryTriggers triggers) {
  return world().raycast(origin, direction, nullptr, maxDistance, layerMask, triggers);
}

bool Physics::raycast(Vec3 origin, Vec3 direction, RaycastHit& hit, float maxDistance, uint32_t layerMask,
                      QueryTriggers triggers) {
  return world().raycast(origin, direction, &hit, maxDistance, layerMask, triggers);
}

bool Physics::raycast(const Ray& ray, RaycastHit& hit, float maxDistance, uint32_t layerMask, QueryTriggers triggers) {
  return raycast(ray.origin, ray.direction, hit, maxDistance, layerMask, triggers);
}

std::vector<RaycastHit> Physics::raycastAll(Vec3 origin, Vec3 direction, float maxDistance, uint32_t layerMask,
                                            QueryTriggers triggers) {
  std::vector<RaycastHit> out;
  world().raycastAll(origin, direction, out, maxDistance, layerMask, triggers);
  return out;
}

// A count equal to results.size() may mean that further hits did not fit.
int Physics::raycastNonAlloc(Vec3 origin, Vec3 direction, std::span<RaycastHit> results, float maxDistance,
                             uint32_t layerMask, QueryTriggers triggers) {
  return world().raycastInto(origin, direction, results, maxDistance, layerMask, triggers);
}

bool Physics::linecast(Vec3 start, Vec3 end, uint32_t layerMask, QueryTriggers triggers) {
  RaycastHit hit;
  return linecast(start, end, hit, layerMask, triggers);
}

bool Physics::linecast(Vec3 start, Vec3 end, RaycastHit& hit, uint32_t layerMask, QueryTriggers triggers) {
  const Vec3 d = end - start;
  // The limit is on the squared length, so it means one millionth of a unit.
  if (d.sqrLength() < 1e-12f) return false;  // a line of no length hits nothing
  // The direction goes on unnormalised and the length is passed apart: from (0,0,0) to (0,0,5) the
  // limit is 5.
  return raycast(start, d, hit, d.length(), layerMask, triggers);
}

bool Physics::sphereCast(Vec3 origin, float radius, Vec3 direction, RaycastHit& hit, float maxDistance,
                         uint32_t layerMask, QueryTriggers triggers) {
  world().shapeCast(sphere(origin, radius), direction, tHits, maxDistance, layerMask, triggers, false);
  // On a miss the caller's hit stays as it was, so read it only after true.
  if (tHits.empty()) return false;
  hit = tHits.front();
  return true;
}

int Physics::sphereCastNonAlloc(Vec3 origin, float radius, Vec3 direction,
                                std::span<RaycastHit> results, float maxDistance,
                                uint32_t layerMask, QueryTriggers triggers) {
  return world().shapeCastInto(sphere(origin, radius), direction, results, maxDistance, layerMask,
                               triggers);
}

std::vector<RaycastHit> Physics::sphereCastAll(Vec3 origin, float radius, Vec3 direction, float maxDistance,
                                               uint32_t layerMask, QueryTriggers triggers) {
  std::vector<RaycastHit> out;
  world().shapeCast(sphere(origin, radius), direction, out, maxDistance, layerMask, triggers, true);
  return out;
}

bool Physics::boxCast(Vec3 center, Vec3 halfExtents, Vec3 direction, RaycastHit& hit, Quat orientation,
                      float maxDistance, uint32_t layerMask, QueryTriggers triggers) {
  Volume v;
  v.shape = PhysicsWorld::CastShape::Box;
  v.center = center;
  v.rotation = orientation;
  v.halfExtents = halfExtents;
  world().shapeCast(v, direction, tHits, maxDistance, layerMask, triggers, false);
  if (tHits.empty()) return false;
  hit = tHits.front();
  return true;
}

bool Physics::capsuleCast(Vec3 point1, Vec3 point2, float radius, Vec3 direction, RaycastHit& hit,
                          float maxDistance, uint32_t layerMask, QueryTriggers triggers) {
  world().shapeCast(capsule(point1, point2, radius), direction, tHits, maxDistance, layerMask, triggers, false);
  if (tHits.empty()) return false;
  hit = tHits.front();
  return true;
}

std::vector<Collider*> Physics::overlapSphere(Vec3 position, float radius, uint32_t layerMask, QueryTriggers triggers) {
  std::vector<Collider*> out;
  world().overlap(sphere(position, radius), out, layerMask, triggers);
  return out;
}

int Physics::overlapSphereNonAlloc(Vec3 position, float radius, std::span<Collider*> results, uint32_t layerMask,
                                   QueryTriggers triggers) {
  return world().overlapInto(sphere(position, radius), results, layerMask, triggers);
}

std::vector<Collider*> Physics::overlapBox(Vec3 center, Vec3 halfExtents, Quat orientation, uint32_t layerMask,
                                           QueryTriggers triggers) {
  Volume v;
  v.shape = PhysicsWorld::CastShape::Box;
  v.center = center;
  v.rotation = orientation;
  v.halfExtents = halfExtents;
  std::vector<Collider*> out;
  world().overlap(v, out, layerMask, triggers);
  return out;
}

std::vector<Collider*> Physics::overlapCapsule(Vec3 point0, Vec3 point1, float radius, uint32_t layerMask,
                                               QueryTriggers triggers) {
  std::vector<Collider*> out;
  world().overlap(capsule(point0, point1, radius), out, layerMask, triggers);
  return out;
}

bool Physics::checkSphere(Vec3 position, float radius, uint32_t layerMask, QueryTriggers triggers) {
  // One slot is enough, since only whether something was found matters; the pointer is dropped.
  Collider* any[1];
  return world().overlapInto(sphere(position, radius), any, layerMask, triggers) > 0;
}

// The pair is unordered, and the world forgets it when either collider is removed from it.
void Physics::ignoreCollision(Collider& a, Collider& b, bool ignore) { world().ignoreCollision(a, b, ignore); }

void Physics::ignoreLayerCollision(int layerA, int layerB, bool ignore) {
  // The table stores who collides, hence the negation. Objects already in the world take up the
  // new masks at the next syncTransforms, which each fixed step also runs.
  layers::setCollides(layerA, layerB, !ignore);
}

bool Physics::getIgnoreLayerCollision(int layerA, int layerB) { return !layers::collides(layerA, layerB); }

Vec3 Physics::gravity() { return world().gravity(); }
// A non-finite vector is logged and refused; otherwise dynamic bodies that use gravity are woken.
void Physics::setGravity(Vec3 g) { world().setGravity(g); }
bool Physics::queriesHitTriggers() { return world().queriesHitTriggers(); }
void Physics::setQueriesHitTriggers(bool hit) { world().setQueriesHitTriggers(hit); }
// Builds pending collider and body changes first, then pushes transforms written since the last
// look into Bullet.
void Physics::syncTransforms() { world().syncTransforms(); }

}  // namespace vg
