/*
 * Smooths points by a weighted mean over a newest-first history, each older sample weighing
 * weightCoef times the one before.
 */
#include "controls_camera/PositionFilter.h"

#include <algorithm>

namespace Game::Character::Input {

PositionFilter::PositionFilter(int samplesNum, float coef)
    : samples(std::max(samplesNum, 2)), weightCoef(coef), numSamples(std::max(samplesNum, 2)) {
  float w = 1.0f;
  weightSum = 0.0f;
  // Must run over the same weights as AddSample: 4 samples at 0.5 give 1 + 0.5 + 0.25 = 1.75.
  for (int k = 0; k < numSamples - 1; ++k, w *= weightCoef) weightSum += w;
}

void PositionFilter::AddSample(vg::Vec3 sample) {
  std::copy_backward(samples.begin(), samples.end() - 1, samples.end());
  samples[0] = sample;
  vg::Vec3 sum;
  float w = 1.0f;
  for (int k = 0; k < numSamples - 1; ++k, w *= weightCoef) sum += samples[k] * w;
  value = sum / weightSum;
}

void PositionFilter::Reset(vg::Vec3 sample) {
  std::fill(samples.begin(), samples.end(), sample);
  AddSample(sample);
}

}  // namespace Game::Character::Input
