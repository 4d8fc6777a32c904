#pragma once
// One way of finding how far behind the orbit point the camera may stand.
// Every collider met is classed: blocking, trigger, ignored, or see-through
// (faded while on the line of sight, never blocking).
#include <cstdint>
#include <span>
#include <string>

#include "engine/core/EnumNames.h"
#include "engine/math/Vec3.h"
#include "engine/physics/RaycastHit.h"

namespace vg {
class Collider;
}
namespace Game::Character::Config {
class Config;
}

namespace Game::Character::CollisionSystem {

class ViewCollision {
 public:
  enum class CollisionClass : int32_t { Collision = 0, Trigger = 1, Ignore = 2, IgnoreTransparent = 3 };

  explicit ViewCollision(Config::Config& config) : config(config) {}
  virtual ~ViewCollision() = default;

  // Camera distance behind p (looking along dir), within ["MinDistance", distance].
  virtual float Process(vg::Vec3 p, vg::Vec3 dir, float distance) = 0;

  // First match wins: trigger, ignored (IgnoreCollision working now, or the
  // ignore tag), see-through (TransparentCollision, or the transparent tag), blocking.
  static CollisionClass GetCollisionClass(const vg::Collider& collider, const std::string& ignoreTag,
                                          const std::string& transparentTag);
  static void UpdateTransparency(const vg::Collider& collider);

  // The class under the tags of the configuration's current set.
  static CollisionClass GetCollisionClass(const vg::Collider& collider, const Config::Config& config);
  // A text parameter of the current set, without copying; empty when absent.
  static const std::string& SetString(const Config::Config& config, const char* key);

 protected:
  // hits sorted nearest first: the first blocking one gives its distance
  // minus clearance; every see-through one not taken is faded.
  float EvaluateHits(std::span<const vg::RaycastHit> hits, float clearance, float distance) const;

  Config::Config& config;
};

}  // namespace Game::Character::CollisionSystem

VG_ENUM(Game::Character::CollisionSystem::ViewCollision::CollisionClass,
        {"Collision", Game::Character::CollisionSystem::ViewCollision::CollisionClass::Collision},
        {"Trigger", Game::Character::CollisionSystem::ViewCollision::CollisionClass::Trigger},
        {"Ignore", Game::Character::CollisionSystem::ViewCollision::CollisionClass::Ignore},
        {"IgnoreTransparent", Game::Character::CollisionSystem::ViewCollision::CollisionClass::IgnoreTransparent})
