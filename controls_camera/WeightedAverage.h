#pragma once
// Weighted moving average of samples, newest weighted 1, each older one by a further factor
// weightCoef. The average spans the N - 1 newest samples: the oldest kept sample never counts.
#include <algorithm>
#include <vector>

namespace Game::Character::Input {

template <class V>
class WeightedAverage {
 public:
  // samplesNum below 2 counts as 2.
  WeightedAverage(int samplesNum, float coef)
      : samples(std::max(samplesNum, 2)), weightCoef(coef), numSamples(std::max(samplesNum, 2)) {
    float w = 1.0f;
    for (int k = 0; k < numSamples - 1; ++k, w *= weightCoef) weightSum += w;
  }

  void AddSample(V sample) {
    std::copy_backward(samples.begin(), samples.end() - 1, samples.end());
    samples[0] = sample;
    V sum{};
    float w = 1.0f;
    for (int k = 0; k < numSamples - 1; ++k, w *= weightCoef) sum += samples[k] * w;
    value = sum / weightSum;
  }
  V GetValue() const { return value; }
  const std::vector<V>& GetSamples() const { return samples; }

 protected:
  // Fills the history; the value follows at the next AddSample.
  void Fill(V sample) { std::fill(samples.begin(), samples.end(), sample); }

 private:
  V value{};
  std::vector<V> samples;  // newest first
  float weightCoef;
  int numSamples;
  float weightSum = 0.0f;  // the weights of the averaged samples, fixed at construction
};

}  // namespace Game::Character::Input
