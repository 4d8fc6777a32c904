/*
 * Sorts the colliders a view cast has met and turns the sorted hits into a camera distance. A
 * caster passes its hits to EvaluateHits, which reads both tags from the current parameter set,
 * classes each hit, shortens the distance at the first blocking one and hands see-through objects
 * to the TransparencyManager.
 */
#include "controls_camera/ViewCollision.h"

#include <algorithm>

#include "controls_camera/Config.h"
#include "controls_camera/IgnoreCollision.h"
#include "controls_camera/TransparencyManager.h"
#include "controls_camera/TransparentCollision.h"
#include "engine/physics/Collider.h"

namespace Game::Character::CollisionSystem {

ViewCollision::CollisionClass ViewCollision::GetCollisionClass(const vg::Collider& collider,
                                                               const std::string& ignoreTag,
                                                               const std::string& transparentTag) {
  if (collider.isTrigger) return CollisionClass::Trigger;
  const vg::SceneObject& obj = collider.object();
  const IgnoreCollision* ignore = obj.getComponent<IgnoreCollision>();
  // An IgnoreCollision that is not working for the current camera does not end the search: the
  // object can still be ignored by tag, or go on to the see-through test.
  if ((ignore && ignore->IsWorkingForCurrentCamera()) || obj.tag() == ignoreTag) return CollisionClass::Ignore;
  if (obj.getComponent<TransparentCollision>() || obj.tag() == transparentTag)
    return CollisionClass::IgnoreTransparent;
  return CollisionClass::Collision;
}

ViewCollision::CollisionClass ViewCollision::GetCollisionClass(const vg::Collider& collider,
                                                               const Config::Config& config) {
  return GetCollisionClass(collider, SetString(config, "IgnoreCollisionTag"),
                           SetString(config, "TransparentCollisionTag"));
}

// Returns a reference into the configuration, or to the static empty string when the mode has no
// set or the set lacks the key, so no caller gets a dangling or null result.
const std::string& ViewCollision::SetString(const Config::Config& config, const char* key) {
  static const std::string none;
  const Config::Config::ParamSet* set = config.Params.Find(config.GetCurrentMode());
  const auto* param = set ? set->FindAs<Config::Config::StringParam>(key) : nullptr;
  return param ? param->value : none;
}

void ViewCollision::UpdateTransparency(const vg::Collider& collider) {
  if (TransparencyManager* manager = TransparencyManager::Instance()) manager->UpdateObject(collider.object());
}

float ViewCollision::EvaluateHits(std::span<const vg::RaycastHit> hits, float clearance, float distance) const {
  const std::string& ignoreTag = SetString(config, "IgnoreCollisionTag");
  const std::string& transparentTag = SetString(config, "TransparentCollisionTag");
  float result = distance;
  bool blocked = false;
  for (const vg::RaycastHit& hit : hits) {
    if (!hit.collider) continue;
    const CollisionClass c = GetCollisionClass(*hit.collider, ignoreTag, transparentTag);
    // Only the nearest blocking hit counts. With clearance 0.6, a wall at 3 gives 2.4, and a
    // second wall at 4 changes nothing.
    if (c == CollisionClass::Collision && !blocked) {
      result = hit.distance - clearance;
      blocked = true;
    } else if (c == CollisionClass::IgnoreTransparent) {
      // Also those behind the wall: they stay faded while the wall hides them.
      UpdateTransparency(*hit.collider);
    }
  }
  const float minDistance = config.GetFloat("MinDistance");
  // The inner min keeps the bounds in order, which std::clamp requires: with "MinDistance" 1 and
  // distance 0.5 both bounds become 0.5.
  return std::clamp(result, std::min(minDistance, distance), distance);
}

}  // namespace Game::Character::CollisionSystem
