#pragma once
// One ray from the orbit point back toward the camera.
#include <vector>

#include "controls_camera/ViewCollision.h"

namespace Game::Character::CollisionSystem {

class SimpleCollision : public ViewCollision {
 public:
  using ViewCollision::ViewCollision;
  float Process(vg::Vec3 p, vg::Vec3 dir, float distance) override;

 private:
  std::vector<vg::RaycastHit> hits;
};

}  // namespace Game::Character::CollisionSystem
