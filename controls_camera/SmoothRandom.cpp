/*
 * Samples one fractal noise, built on first use, along game time, so calls at the same time and
 * speed agree.
 */
#include "controls_camera/SmoothRandom.h"

#include "controls_camera/FractalNoise.h"
#include "engine/core/Time.h"

namespace Game::Character::CameraEffects {

FractalNoise& SmoothRandom::Noise() {
  static FractalNoise noise(1.27f, 2.04f, 8.36f);
  return noise;
}

vg::Vec3 SmoothRandom::GetVector3(float speed) {
  const float t = vg::Time::time() * 0.01f * speed;
  FractalNoise& n = Noise();
  // Different second coordinates give each axis its own curve.
  return {n.HybridMultifractal(t, 15.73f, 0.0f), n.HybridMultifractal(t, 63.94f, 0.0f),
          n.HybridMultifractal(t, 0.2f, 0.0f)};
}

float SmoothRandom::Get(float speed) {
  // Moves through the noise a hundred times slower than GetVector3 at the same speed.
  return Noise().HybridMultifractal(vg::Time::time() * speed * 0.01f * 0.01f, 15.7f, 0.65f);
}

}  // namespace Game::Character::CameraEffects
