#include "controls_camera/SphericalCollision.h"

#include "controls_camera/Config.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Physics.h"

namespace Game::Character::CollisionSystem {

float SphericalCollision::Process(vg::Vec3 p, vg::Vec3 dir, float distance) {
  const float radius = config.GetFloat("SphereCastRadius");
  const float tolerance = config.GetFloat("SphereCastTolerance");
  vg::Vec3 start = p + dir * radius;
  const int count = vg::Physics::overlapSphereNonAlloc(start, radius, overlaps, vg::Physics::kDefaultRaycastLayers,
                                                       vg::QueryTriggers::Ignore);
  bool startsInside = false;
  for (int i = 0; i < count && !startsInside; ++i)
    startsInside = overlaps[i] && GetCollisionClass(*overlaps[i], config) == CollisionClass::Collision;
  if (startsInside) {
    // A sweep from inside a wall would miss it; a ray from further out sees it.
    start = start + dir * radius;
    hits = vg::Physics::raycastAll(start, -dir, tolerance + distance - radius, vg::Physics::kDefaultRaycastLayers,
                                   vg::QueryTriggers::Ignore);
  } else {
    hits = vg::Physics::sphereCastAll(start, radius, -dir, radius + distance, vg::Physics::kDefaultRaycastLayers,
                                      vg::QueryTriggers::Ignore);
  }
  return EvaluateHits(hits, tolerance, distance);
}

}  // namespace Game::Character::CollisionSystem
