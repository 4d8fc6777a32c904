#pragma once
// How high an obstacle in front of a body is: low and medium ones are climbed over.
#include <cstdint>

#include "engine/core/EnumNames.h"

enum class ObstacleType : int32_t {
  None = 0,
  ObstacleLow = 1,
  ObstacleMedium = 2,
  ObstacleHigh = 3
};
VG_ENUM(ObstacleType, {"None", ObstacleType::None}, {"ObstacleLow", ObstacleType::ObstacleLow},
        {"ObstacleMedium", ObstacleType::ObstacleMedium},
        {"ObstacleHigh", ObstacleType::ObstacleHigh})
