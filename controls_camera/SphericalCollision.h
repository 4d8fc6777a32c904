#pragma once
// A sphere swept from just in front of the orbit point back toward the
// camera; a plain ray when the sphere starts inside a wall.
#include <array>

#include "controls_camera/ViewCollision.h"

namespace Game::Character::CollisionSystem {

class SphericalCollision : public ViewCollision {
 public:
  using ViewCollision::ViewCollision;
  float Process(vg::Vec3 p, vg::Vec3 dir, float distance) override;

 private:
  std::array<vg::RaycastHit, 32> hits{};  // the nearest; kept so a frame allocates nothing
  std::array<vg::Collider*, 10> overlaps{};
};

}  // namespace Game::Character::CollisionSystem
