/*
 * Finds the camera distance with a thick probe, so that walls beside the line of sight count too.
 * An overlap test at the start picks the sweep or the ray; both fill the same hit buffer, which
 * EvaluateHits then judges.
 */
#include "controls_camera/SphericalCollision.h"

#include "controls_camera/Config.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Physics.h"

namespace Game::Character::CollisionSystem {

float SphericalCollision::Process(vg::Vec3 p, vg::Vec3 dir, float distance) {
  const float radius = config.GetFloat("SphereCastRadius");
  const float tolerance = config.GetFloat("SphereCastTolerance");
  // One radius forward, so the sphere's back just touches p.
  vg::Vec3 start = p + dir * radius;
  int count = vg::Physics::overlapSphereNonAlloc(
      start, radius, overlaps, vg::Physics::kDefaultRaycastLayers, vg::QueryTriggers::Ignore);
  bool startsInside = false;
  for (int i = 0; i < count && !startsInside; ++i)
    startsInside = overlaps[i] && GetCollisionClass(*overlaps[i], config) == CollisionClass::Collision;
  if (startsInside) {
    // A sweep from inside a wall would miss it; a ray from further out sees it.
    start = start + dir * radius;
    count =
        vg::Physics::raycastNonAlloc(start, -dir, hits, tolerance + distance - radius,
                                     vg::Physics::kDefaultRaycastLayers, vg::QueryTriggers::Ignore);
  } else {
    // With radius 0.5 and distance 5 the sweep is 5.5 long, so the sphere's centre ends 5 behind
    // p.
    count = vg::Physics::sphereCastNonAlloc(start, radius, -dir, hits, radius + distance,
                                            vg::Physics::kDefaultRaycastLayers,
                                            vg::QueryTriggers::Ignore);
  }
  return EvaluateHits(std::span<const vg::RaycastHit>(hits.data(), size_t(count)), tolerance,
                      distance);
}

}  // namespace Game::Character::CollisionSystem
