#pragma once
// Weighted moving average of 2D samples, newest weighted 1, each older one by
// a further factor weightCoef.
#include <vector>

#include "engine/math/Vec2.h"

namespace Game::Character::Input {

class InputFilter {
 public:
  // samplesNum must be at least 2.
  InputFilter(int samplesNum, float coef);

  void AddSample(vg::Vec2 sample);
  vg::Vec2 GetValue() const { return value; }
  const std::vector<vg::Vec2>& GetSamples() const { return samples; }
  // Fills the history; the value follows at the next AddSample.
  void Reset(vg::Vec2 sample);

 private:
  vg::Vec2 value;
  std::vector<vg::Vec2> samples;  // newest first
  float weightCoef;
  int numSamples;
  float weightSum;  // sum of the weights of the averaged samples, fixed at construction
};

}  // namespace Game::Character::Input
