#pragma once
// Finds what stands in front of a body and how high it is: a steep face ahead,
// its top edge, and whether there is headroom above that edge.
#include <cstdint>

#include "engine/math/Vec3.h"
#include "player/AnimationController.h"
#include "player/ObstacleType.h"

class ObstacleHelper {
 public:
  static constexpr float HeightObstacleLow = 1.0f;
  static constexpr float HeightObstacleMid = 1.5f;
  static constexpr float HeightObstacleHigh = 3.0f;
  static constexpr float HeightCharacter = 2.0f;  // headroom a body needs above the top edge
  static constexpr float MaxmaxHeightObstacle = 3.0f;
  static constexpr const char* IgnorClimbTag = "NoClimb";

  // pos: the feet; dir: the facing. Type None when nothing climbable is ahead.
  static AnimationController::Obstacle FindObstacle(vg::Vec3 pos, vg::Vec3 dir, float maxDistance,
                                                    float maxHeight, uint32_t layerMask);
  // ground: the feet; wall: the top edge point of the face.
  static ObstacleType GetType(vg::Vec3 ground, vg::Vec3 wall, uint32_t layerMask = ~0u);
};
