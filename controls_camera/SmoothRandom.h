#pragma once
// Smooth pseudo-random values in game time, over one shared fractal noise.
#include "engine/math/Vec3.h"

namespace Game::Character::CameraEffects {

class FractalNoise;

class SmoothRandom {
 public:
  static vg::Vec3 GetVector3(float speed);
  static float Get(float speed);

 private:
  static FractalNoise& Noise();
};

}  // namespace Game::Character::CameraEffects
