#pragma once
// Deactivates its object Delay seconds after it was enabled.
#include "engine/core/Component.h"

class DelayedDisableObject : public vg::Component {
  VG_TYPE(DelayedDisableObject)
 public:
  float Delay = 0.0f;  // seconds

  void onEnable() override;
  void update() override;

 private:
  float delayTimer = 0.0f;
};
