/*
 * Keeps a fixed-length history of 2D samples, newest first, and averages it with weights
 * multiplied by weightCoef for each step back.
 */
#include "controls_camera/InputFilter.h"

#include <algorithm>

namespace Game::Character::Input {

namespace {
// The average spans the N - 1 newest samples: the oldest kept sample never counts.
float weightTotal(int n, float c) {
  // For n = 4 and c = 0.5 the weights 1, 0.5 and 0.25 add up to 1.75.
  float sum = 0.0f, w = 1.0f;
  for (int k = 0; k < n - 1; ++k, w *= c) sum += w;
  return sum;
}
}  // namespace

// At least two samples are kept, so at least one has a weight and the total is not an empty sum.
InputFilter::InputFilter(int samplesNum, float coef)
    : samples(std::max(samplesNum, 2)),
      weightCoef(coef),
      numSamples(std::max(samplesNum, 2)),
      weightSum(weightTotal(numSamples, coef)) {}

void InputFilter::AddSample(vg::Vec2 sample) {
  // Frees index 0 for the new sample and drops the oldest. The ranges overlap, so the copy must
  // run from the back.
  std::copy_backward(samples.begin(), samples.end() - 1, samples.end());
  samples[0] = sample;
  vg::Vec2 sum;
  float w = 1.0f;
  for (int k = 0; k < numSamples - 1; ++k, w *= weightCoef) sum += samples[k] * w;
  value = sum / weightSum;
}

void InputFilter::Reset(vg::Vec2 sample) {
  std::fill(samples.begin(), samples.end(), sample);
}

}  // namespace Game::Character::Input
