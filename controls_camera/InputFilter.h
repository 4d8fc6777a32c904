#pragma once
// Weighted moving average of 2D input samples (see WeightedAverage).
#include "controls_camera/WeightedAverage.h"
#include "engine/math/Vec2.h"

namespace Game::Character::Input {

class InputFilter : public WeightedAverage<vg::Vec2> {
 public:
  using WeightedAverage::WeightedAverage;
  // Fills the history; the value follows at the next AddSample.
  void Reset(vg::Vec2 sample) { Fill(sample); }
};

}  // namespace Game::Character::Input
