/*
 * Casts a ray from the head toward the orbit point and turns the first hit of class Collision into
 * a fraction of that span, less the sphere radius.
 */
#include "controls_camera/TargetCollision.h"

#include "controls_camera/Config.h"
#include "controls_camera/ViewCollision.h"
#include "engine/math/Mathf.h"
#include "engine/physics/Physics.h"

namespace Game::Character::CollisionSystem {

float TargetCollision::CalculateTarget(vg::Vec3 head, vg::Vec3 target) {
  const float radius = config.GetFloat("TargetSphereRadius");
  const vg::Vec3 toTarget = target - head;
  const float span = toTarget.length();
  if (span <= 0.0f) return 1.0f;  // the orbit point is the head: nothing to pull in
  const int count = vg::Physics::raycastNonAlloc(head, toTarget / span, hits, radius + 1.0f,
                                                 vg::Physics::kDefaultRaycastLayers, vg::QueryTriggers::Ignore);
  // Hits of other classes are skipped, and if none counts the result is 1.
  for (int i = 0; i < count; ++i) {
    if (!hits[i].collider) continue;
    if (ViewCollision::GetCollisionClass(*hits[i].collider, config) != ViewCollision::CollisionClass::Collision)
      continue;
    // With radius 0.2, span 1 and a wall at 0.7 this gives 0.5; a wall closer than the radius
    // gives 0.
    return vg::math::clamp01((hits[i].distance - radius) / span);
  }
  return 1.0f;
}

}  // namespace Game::Character::CollisionSystem
