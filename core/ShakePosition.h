#pragma once
// Jitters its object's local position around where it started, with a new
// random period each time.
#include "engine/core/Component.h"
#include "engine/math/Vec3.h"

class ShakePosition : public vg::Component {
  VG_TYPE(ShakePosition)
 public:
  vg::Vec3 shake = vg::Vec3::zero();  // amplitude per axis
  float minPeriod = 0.1f;
  float maxPeriod = 0.5f;

  void start() override;
  void update() override;

 private:
  vg::Vec3 startPosition = vg::Vec3::zero();
  float tempTime = 0.0f;
  float period = 0.0f;
};
