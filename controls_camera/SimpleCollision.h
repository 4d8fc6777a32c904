#pragma once
// One ray from the orbit point back toward the camera.
#include <array>

#include "controls_camera/ViewCollision.h"

namespace Game::Character::CollisionSystem {

class SimpleCollision : public ViewCollision {
 public:
  using ViewCollision::ViewCollision;
  float Process(vg::Vec3 p, vg::Vec3 dir, float distance) override;

 private:
  std::array<vg::RaycastHit, 32> hits{};  // the nearest; kept so a frame allocates nothing
};

}  // namespace Game::Character::CollisionSystem
