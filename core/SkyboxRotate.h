#pragma once
// Turns the sky slowly with game time.
#include "engine/core/Component.h"

class SkyboxRotate : public vg::Component {
  VG_TYPE(SkyboxRotate)
 public:
  static constexpr float DegreesPerSecond = 0.35f;

  void fixedUpdate() override;
};
