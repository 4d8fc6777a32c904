/*
 * Gives input presets their shared parts: the sample filters, guarded slot writes and the search
 * for a world point under a screen point. The search casts a ray from the current view camera and
 * passes its hits to PickWaypoint, together with a test of whether a collider blocks the camera.
 * Both functions zero the position first, so a false result leaves it at the origin.
 */
#include "controls_camera/GameInput.h"

#include <algorithm>
#include <cfloat>

#include "controls_camera/CameraCollision.h"
#include "controls_camera/CameraManager.h"
#include "controls_camera/ViewCollision.h"
#include "engine/core/Reflect.h"
#include "engine/physics/Physics.h"
#include "engine/render/Camera.h"

namespace Game::Character::Input {

void GameInput::describe(vg::TypeBuilder<GameInput>& b) {}
VG_REGISTER(GameInput, "GameInput")

void GameInput::awake() {
  // Each older sample weighs 0.5 times the next newer one for the mouse and 0.6 times for the pad,
  // so the pad responds more smoothly and a little later.
  mouseFilter = InputFilter(10, 0.5f);
  padFilter = InputFilter(10, 0.6f);
  ResetInputArray = true;
}

void GameInput::SetInput(InputArray& inputs, InputType type, Input::ValueType value) {
  Input& slot = inputs[static_cast<int>(type)];
  if (!slot.Enabled) return;
  slot.Value = std::move(value);
  slot.Valid = true;
}

bool GameInput::PickWaypoint(std::vector<vg::RaycastHit> hits,
                             const std::function<bool(const vg::RaycastHit&)>& blocks,
                             vg::Vec3& position) {
  position = vg::Vec3{};
  // Sorting makes the first accepted hit the nearest one: with a trigger at distance 2 and
  // blocking hits at 9 and 4, the point at 4 wins.
  std::sort(hits.begin(), hits.end(), [](const vg::RaycastHit& a, const vg::RaycastHit& b) {
    return a.distance < b.distance;
  });
  // Only a blocking hit is a waypoint: a ray through triggers and see-through
  // props alone reports none rather than a waypoint at the world origin.
  for (const vg::RaycastHit& hit : hits) {
    // The null test has to come first, since the callback from FindWaypointPosition dereferences
    // the collider.
    if (hit.collider && blocks(hit)) {
      position = hit.point;
      return true;
    }
  }
  return false;
}

bool GameInput::FindWaypointPosition(vg::Vec2 screenPoint, vg::Vec3& position) {
  position = vg::Vec3{};
  vg::Camera* camera = CameraManager::CurrentViewCamera();
  if (!camera) return false;
  const vg::Ray ray = camera->screenPointToRay({screenPoint.x, screenPoint.y, 0.0f});
  // Collects the hits along the ray instead of the nearest alone, because a trigger or see-through
  // prop may lie in front of the blocking surface.
  auto hits =
      vg::Physics::raycastAll(ray.origin, ray.direction, FLT_MAX,
                              vg::Physics::kDefaultRaycastLayers, vg::QueryTriggers::Collide);
  if (hits.empty()) return false;
  using CollisionSystem::CameraCollision;
  using CollisionSystem::ViewCollision;
  const CameraCollision* collision = CameraCollision::Instance();
  // Without the view-collision service the mode's tags are unknown: classify by
  // the colliders' own markers only.
  return PickWaypoint(
      std::move(hits),
      [collision](const vg::RaycastHit& hit) {
        const auto cls = collision ? collision->GetCollisionClass(*hit.collider)
                                   : ViewCollision::GetCollisionClass(*hit.collider, "", "");
        return cls == ViewCollision::CollisionClass::Collision;
      },
      position);
}

}  // namespace Game::Character::Input
