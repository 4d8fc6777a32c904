#pragma once
// Weighted moving average of 3D points (see WeightedAverage); Reset also snaps the value.
#include "controls_camera/WeightedAverage.h"
#include "engine/math/Vec3.h"

namespace Game::Character::Input {

class PositionFilter : public WeightedAverage<vg::Vec3> {
 public:
  using WeightedAverage::WeightedAverage;
  // Fills the history and adds the sample, so the value equals it at once.
  void Reset(vg::Vec3 sample) {
    Fill(sample);
    AddSample(sample);
  }
};

}  // namespace Game::Character::Input
