#pragma once
// A cone of rays from a ring around the orbit point to a wider ring around
// the camera, turned about the view direction, so thin posts beside the line
// of sight pull the camera in too.
#include <array>
#include <vector>

#include "controls_camera/ViewCollision.h"
#include "engine/math/Geometry.h"

namespace Game::Character::CollisionSystem {

class VolumetricCollision : public ViewCollision {
 public:
  static constexpr int MaxRays = 10;

  explicit VolumetricCollision(Config::Config& config);
  float Process(vg::Vec3 p, vg::Vec3 dir, float distance) override;

  // The rays of the last cast; only the first "ConeSegments" are cast.
  const std::array<vg::Ray, MaxRays>& Rays() const { return rays; }

 private:
  std::array<vg::Ray, MaxRays> rays{};
  std::array<vg::RaycastHit, 10> rayHits{};  // reused for every ray
  std::vector<vg::RaycastHit> hits;          // all rays' hits, nearest first
  int reportedSegments = 0;
};

}  // namespace Game::Character::CollisionSystem
