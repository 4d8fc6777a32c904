#pragma once
// One point of a road or sidewalk map: where it is, its neighbours (by index
// in the same map), how many lanes leave it each way and its speed limit.
#include <limits>
#include <vector>

#include "engine/core/TypeRegistry.h"
#include "engine/math/Vec3.h"

struct RoadMapLink {
  VG_TYPE(RoadMapLink)
 public:
  int index = -1;                // the neighbour's index in the same map
  float SpacerLineWidth = 0.0f;  // half the divider between the two directions, m
};

class RoadMapPoint {
  VG_TYPE(RoadMapPoint)
 public:
  static constexpr float NoLimit = std::numeric_limits<float>::max();

  vg::Vec3 Point = vg::Vec3::zero();
  std::vector<RoadMapLink> links;
  int LineCount = 1;          // lanes each way from this point
  float SpeedLimit = NoLimit;  // m/s
};
