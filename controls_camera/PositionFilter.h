#pragma once
// InputFilter for 3D points; Reset also snaps the value.
#include <vector>

#include "engine/math/Vec3.h"

namespace Game::Character::Input {

class PositionFilter {
 public:
  PositionFilter(int samplesNum, float coef);

  void AddSample(vg::Vec3 sample);
  vg::Vec3 GetValue() const { return value; }
  const std::vector<vg::Vec3>& GetSamples() const { return samples; }
  // Fills the history and adds the sample, so the value equals it at once.
  void Reset(vg::Vec3 sample);

 private:
  vg::Vec3 value;
  std::vector<vg::Vec3> samples;  // newest first
  float weightCoef;
  int numSamples;
  float weightSum;
};

}  // namespace Game::Character::Input
