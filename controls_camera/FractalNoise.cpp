/*
 * Sums octaves of 2D noise, each sampled at lacunarity times the previous frequency and scaled by
 * a table that the constructor fills once. Brownian motion adds its octaves independently, while
 * the other two sums let earlier signals weigh the later ones.
 */
#include "controls_camera/FractalNoise.h"

#include <cmath>

#include "engine/math/Mathf.h"

namespace Game::Character::CameraEffects {

FractalNoise::FractalNoise(float H, float lacunarity_, float octaves_, std::shared_ptr<Perlin> noise_)
    : noise(noise_ ? std::move(noise_) : std::make_shared<Perlin>()), lacunarity(lacunarity_), octaves(octaves_) {
  const int whole = static_cast<int>(octaves);
  float frequency = 1.0f;
  // Runs to whole inclusive because the fractional octave reads one entry past the full ones: 2.5
  // octaves need entries 0, 1 and 2. With H = 1 and lacunarity 2 these are 1, 0.5 and 0.25.
  for (int i = 0; i <= whole; ++i) {
    exponent.push_back(std::pow(frequency, -H));
    frequency *= lacunarity;
  }
}

float FractalNoise::HybridMultifractal(float x, float y, float offset) const {
  float result = (noise->Noise(x, y) + offset) * exponent[0];
  float weight = result;
  x *= lacunarity;
  y *= lacunarity;
  int i = 1;
  for (; i < static_cast<int>(octaves); ++i) {
    // The cap keeps a strong signal from amplifying the octaves after it.
    if (weight > 1.0f) weight = 1.0f;
    const float signal = (noise->Noise(x, y) + offset) * exponent[i];
    result += weight * signal;
    weight *= signal;
    x *= lacunarity;
    y *= lacunarity;
  }
  // With 2.5 octaves the loop stops at i = 2, with x and y already scaled for that octave, and
  // half of it is added.
  const float remainder = octaves - static_cast<float>(static_cast<int>(octaves));
  if (remainder != 0.0f) result += remainder * noise->Noise(x, y) * exponent[i];
  return result;
}

float FractalNoise::RidgedMultifractal(float x, float y, float offset, float gain) const {
  // Folding the noise at zero turns its zero crossings into ridges, and squaring sharpens them:
  // with offset 1, noise 0 gives 1 and noise 0.5 gives 0.25.
  float signal = offset - std::fabs(noise->Noise(x, y));
  signal *= signal;
  float result = signal;
  for (int i = 1; i < static_cast<int>(octaves); ++i) {
    x *= lacunarity;
    y *= lacunarity;
    // The weight comes from the previous octave's signal, so detail gathers on the ridges and a
    // signal of 0 silences the next octave. Only whole octaves count in this sum.
    const float weight = vg::math::clamp01(signal * gain);
    signal = offset - std::fabs(noise->Noise(x, y));
    signal *= signal;
    signal *= weight;
    result += signal * exponent[i];
  }
  return result;
}

float FractalNoise::BrownianMotion(float x, float y) const {
  float value = 0.0f;
  int i = 0;
  for (; i < static_cast<int>(octaves); ++i) {
    value += noise->Noise(x, y) * exponent[i];
    x *= lacunarity;
    y *= lacunarity;
  }
  const float remainder = octaves - static_cast<float>(static_cast<int>(octaves));
  if (remainder != 0.0f) value += remainder * noise->Noise(x, y) * exponent[i];
  return value;
}

}  // namespace Game::Character::CameraEffects
