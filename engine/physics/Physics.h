#pragma once
// Game-facing physics queries on the current engine's world. Every query
// takes a layer mask, a maximum distance and a trigger rule. Casts skip
// colliders that contain their start point, so a shot from inside the
// shooter's own capsule does not hit the shooter.
#include <cstdint>
#include <limits>
#include <span>
#include <vector>

#include "engine/math/Geometry.h"
#include "engine/math/Quat.h"
#include "engine/physics/RaycastHit.h"

namespace vg {

class Collider;

class Physics {
 public:
  static constexpr uint32_t kAllLayers = 0xffffffffu;
  // All but "Ignore Raycast" (2) and the traffic's own layers, "CollisionSensor" (14) and
  // "TrafficPseudoObstacles" (15): shots, sight and ground checks never meet a car's front
  // sensor or the unseen stop boxes of traffic lights.
  static constexpr uint32_t kDefaultRaycastLayers = ~((1u << 2) | (1u << 14) | (1u << 15));
  static constexpr float kInfinity = std::numeric_limits<float>::infinity();

  static bool raycast(Vec3 origin, Vec3 direction, float maxDistance = kInfinity,
                      uint32_t layerMask = kDefaultRaycastLayers,
                      QueryTriggers triggers = QueryTriggers::UseGlobal);
  static bool raycast(Vec3 origin, Vec3 direction, RaycastHit& hit, float maxDistance = kInfinity,
                      uint32_t layerMask = kDefaultRaycastLayers,
                      QueryTriggers triggers = QueryTriggers::UseGlobal);
  static bool raycast(const Ray& ray, RaycastHit& hit, float maxDistance = kInfinity,
                      uint32_t layerMask = kDefaultRaycastLayers,
                      QueryTriggers triggers = QueryTriggers::UseGlobal);
  // Sorted nearest first.
  static std::vector<RaycastHit> raycastAll(Vec3 origin, Vec3 direction, float maxDistance = kInfinity,
                                            uint32_t layerMask = kDefaultRaycastLayers,
                                            QueryTriggers triggers = QueryTriggers::UseGlobal);
  // Fills the caller's buffer with the nearest hits (the first of what
  // raycastAll returns) and returns the count; allocates nothing.
  static int raycastNonAlloc(Vec3 origin, Vec3 direction, std::span<RaycastHit> results,
                             float maxDistance = kInfinity, uint32_t layerMask = kDefaultRaycastLayers,
                             QueryTriggers triggers = QueryTriggers::UseGlobal);
  static bool linecast(Vec3 start, Vec3 end, uint32_t layerMask = kDefaultRaycastLayers,
                       QueryTriggers triggers = QueryTriggers::UseGlobal);
  static bool linecast(Vec3 start, Vec3 end, RaycastHit& hit, uint32_t layerMask = kDefaultRaycastLayers,
                       QueryTriggers triggers = QueryTriggers::UseGlobal);

  static bool sphereCast(Vec3 origin, float radius, Vec3 direction, RaycastHit& hit,
                         float maxDistance = kInfinity, uint32_t layerMask = kDefaultRaycastLayers,
                         QueryTriggers triggers = QueryTriggers::UseGlobal);
  static std::vector<RaycastHit> sphereCastAll(Vec3 origin, float radius, Vec3 direction,
                                               float maxDistance = kInfinity,
                                               uint32_t layerMask = kDefaultRaycastLayers,
                                               QueryTriggers triggers = QueryTriggers::UseGlobal);
  // The nearest of what sphereCastAll returns, into the caller's buffer; allocates nothing.
  static int sphereCastNonAlloc(Vec3 origin, float radius, Vec3 direction,
                                std::span<RaycastHit> results, float maxDistance = kInfinity,
                                uint32_t layerMask = kDefaultRaycastLayers,
                                QueryTriggers triggers = QueryTriggers::UseGlobal);
  static bool boxCast(Vec3 center, Vec3 halfExtents, Vec3 direction, RaycastHit& hit,
                      Quat orientation = Quat::identity(), float maxDistance = kInfinity,
                      uint32_t layerMask = kDefaultRaycastLayers,
                      QueryTriggers triggers = QueryTriggers::UseGlobal);
  // point1 and point2 are the centres of the two caps.
  static bool capsuleCast(Vec3 point1, Vec3 point2, float radius, Vec3 direction, RaycastHit& hit,
                          float maxDistance = kInfinity, uint32_t layerMask = kDefaultRaycastLayers,
                          QueryTriggers triggers = QueryTriggers::UseGlobal);

  static std::vector<Collider*> overlapSphere(Vec3 position, float radius, uint32_t layerMask = kAllLayers,
                                              QueryTriggers triggers = QueryTriggers::UseGlobal);
  // The first of what overlapSphere returns (by instance id), into the caller's buffer;
  // allocates nothing.
  static int overlapSphereNonAlloc(Vec3 position, float radius, std::span<Collider*> results,
                                   uint32_t layerMask = kAllLayers,
                                   QueryTriggers triggers = QueryTriggers::UseGlobal);
  static std::vector<Collider*> overlapBox(Vec3 center, Vec3 halfExtents, Quat orientation = Quat::identity(),
                                           uint32_t layerMask = kAllLayers,
                                           QueryTriggers triggers = QueryTriggers::UseGlobal);
  static std::vector<Collider*> overlapCapsule(Vec3 point0, Vec3 point1, float radius,
                                               uint32_t layerMask = kAllLayers,
                                               QueryTriggers triggers = QueryTriggers::UseGlobal);
  static bool checkSphere(Vec3 position, float radius, uint32_t layerMask = kAllLayers,
                          QueryTriggers triggers = QueryTriggers::UseGlobal);

  static void ignoreCollision(Collider& a, Collider& b, bool ignore = true);
  // Edits the layer collision matrix (pairs already touching part on the next step).
  static void ignoreLayerCollision(int layerA, int layerB, bool ignore = true);
  static bool getIgnoreLayerCollision(int layerA, int layerB);

  static Vec3 gravity();
  static void setGravity(Vec3 g);
  static bool queriesHitTriggers();
  static void setQueriesHitTriggers(bool hit);
  static void syncTransforms();
};

}  // namespace vg
