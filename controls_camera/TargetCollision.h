#pragma once
// How far from the head toward the orbit point the orbit point may stay
// before it enters a wall: 1 with nothing in the way, 0 on the head.
#include <array>

#include "engine/math/Vec3.h"
#include "engine/physics/RaycastHit.h"

namespace Game::Character::Config {
class Config;
}

namespace Game::Character::CollisionSystem {

class TargetCollision {
 public:
  explicit TargetCollision(Config::Config& config) : config(config) {}

  float CalculateTarget(vg::Vec3 head, vg::Vec3 target);

 private:
  Config::Config& config;
  std::array<vg::RaycastHit, 10> hits{};
};

}  // namespace Game::Character::CollisionSystem
