#pragma once
// A trigger zone that speeds up the transformer-car waves while the hero
// stays in it. None is placed in the city yet.
#include "engine/core/Component.h"

class FastSpawnArea : public vg::Component {
  VG_TYPE(FastSpawnArea)
 public:
  static constexpr float dt = 1.0f;
  static inline float lastTimeTriggerStay = 0.0f;  // 0: never

  bool DebugLog = false;

  void onTriggerStay(vg::Collider& other) override;

  // The hero stayed in some area within the last second.
  static bool PlayerInArea();
};
