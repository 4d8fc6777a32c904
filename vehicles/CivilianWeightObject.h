#pragma once
// A marker in the city: the pedestrian mix around it. The traffic manager
// blends the markers' mixes into one per sector, nearer ones weighing more.
#include "engine/core/Component.h"
#include "vehicles/PrefabDistribution.h"

class CivilianWeightObject : public vg::Component {
  VG_TYPE(CivilianWeightObject)
 public:
  bool IsDebug = false;
  PrefabDistribution Distribution;
};
