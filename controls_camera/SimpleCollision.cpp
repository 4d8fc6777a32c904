/*
 * Finds the camera distance with a single ray cast and leaves the choice among the hits to
 * EvaluateHits.
 */
#include "controls_camera/SimpleCollision.h"

#include "controls_camera/Config.h"
#include "engine/physics/Physics.h"

namespace Game::Character::CollisionSystem {

float SimpleCollision::Process(vg::Vec3 p, vg::Vec3 dir, float distance) {
  const float tolerance = config.GetFloat("RaycastTolerance");
  const int count =
      vg::Physics::raycastNonAlloc(p, -dir, hits, tolerance + distance,
                                   vg::Physics::kDefaultRaycastLayers, vg::QueryTriggers::Ignore);
  // Only the first count entries belong to this cast; the rest of the buffer may hold older hits.
  return EvaluateHits(std::span<const vg::RaycastHit>(hits.data(), size_t(count)), tolerance,
                      distance);
}

}  // namespace Game::Character::CollisionSystem
