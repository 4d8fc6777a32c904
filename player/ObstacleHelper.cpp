#include "player/ObstacleHelper.h"

#include <array>

#include "engine/core/SceneObject.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Physics.h"

namespace {

constexpr float kRayStartHeight = 0.5f;  // above the feet: kerbs and steps are walked over
constexpr float kSteepFace = 0.2f;       // normal . up below this is a wall, not a slope
constexpr float kTopProbeAhead = 0.25f;  // past the face, so the down ray lands on the top
constexpr int kMaxHits = 16;

bool Counts(const vg::RaycastHit& hit) {
  return hit.collider && !hit.collider->isTrigger &&
         !hit.collider->object().compareTag(ObstacleHelper::IgnorClimbTag);
}

}  // namespace

AnimationController::Obstacle ObstacleHelper::FindObstacle(vg::Vec3 pos, vg::Vec3 dir,
                                                           float maxDistance, float maxHeight,
                                                           uint32_t layerMask) {
  AnimationController::Obstacle result;
  std::array<vg::RaycastHit, kMaxHits> hits;
  const vg::Vec3 forward = dir.normalized();
  const vg::Vec3 up = vg::Vec3::up();

  // Hits come nearest first: the first steep counting face is the wall.
  int count = vg::Physics::raycastNonAlloc(pos + up * kRayStartHeight, forward, hits, maxDistance,
                                           layerMask, vg::QueryTriggers::Ignore);
  const vg::RaycastHit* wall = nullptr;
  for (int i = 0; i < count && !wall; ++i) {
    const vg::RaycastHit& h = hits[static_cast<size_t>(i)];
    if (Counts(h) && vg::dot(h.normal, up) < kSteepFace) wall = &h;
  }
  if (!wall) return result;
  result.WallNormal = wall->normal;
  result.Distance = wall->distance;
  const vg::Vec3 wallHit = wall->point;

  count = vg::Physics::raycastNonAlloc(wallHit + forward * kTopProbeAhead + up * maxHeight,
                                       vg::Vec3::down(), hits, maxHeight, layerMask,
                                       vg::QueryTriggers::Ignore);
  const vg::RaycastHit* top = nullptr;
  for (int i = 0; i < count && !top; ++i) {
    const vg::RaycastHit& h = hits[static_cast<size_t>(i)];
    if (h.collider && !h.collider->isTrigger) top = &h;
  }
  if (!top) return result;
  result.WallPoint = top->point;
  result.Height = top->point.y - pos.y;
  result.Type = GetType(pos, top->point, layerMask);
  return result;
}

ObstacleType ObstacleHelper::GetType(vg::Vec3 ground, vg::Vec3 wall, uint32_t layerMask) {
  // A roof over the top edge leaves no room to climb onto it.
  if (vg::Physics::raycast(wall, vg::Vec3::up(), HeightCharacter, layerMask,
                           vg::QueryTriggers::Ignore))
    return ObstacleType::None;
  const float height = wall.y - ground.y;
  if (height < HeightObstacleLow) return ObstacleType::ObstacleLow;
  if (height < HeightObstacleMid) return ObstacleType::ObstacleMedium;
  if (height < HeightObstacleHigh) return ObstacleType::ObstacleHigh;
  return ObstacleType::None;
}
