#pragma once
// Musgrave's multifractal sums over 2D gradient noise, with the fractional
// last octave.
#include <memory>
#include <vector>

#include "controls_camera/Perlin.h"

namespace Game::Character::CameraEffects {

class FractalNoise {
 public:
  FractalNoise(float H, float lacunarity, float octaves, std::shared_ptr<Perlin> noise = nullptr);

  float HybridMultifractal(float x, float y, float offset) const;
  float RidgedMultifractal(float x, float y, float offset, float gain) const;
  float BrownianMotion(float x, float y) const;

 private:
  std::shared_ptr<Perlin> noise;
  std::vector<float> exponent;  // lacunarity^(-i*H), i = 0 .. floor(octaves)
  float lacunarity;
  float octaves;
};

}  // namespace Game::Character::CameraEffects
