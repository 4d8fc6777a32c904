/*
 * Stateless curve formulas on floats, with the Vec3 Catmull-Rom running the scalar one per
 * component; t is not clamped, so the caller keeps it in range.
 */
#include "controls_camera/Interpolation.h"

#include <algorithm>
#include <cmath>

namespace Game::Character::Utils {

float Interpolation::ExpN(float x, float n) {
  return std::exp(n * std::log(x));
}

float Interpolation::EaseInOutCubic(float t, float b, float c, float d) {
  // From here t runs from 0 to 2, one half per branch, and d must not be 0. With b = 0, c = 10, d
  // = 2, a t of 0.5 gives 0.625, 1 gives 5 and 2 gives 10.
  t /= d / 2.0f;
  if (t < 1.0f) return c / 2.0f * t * t * t + b;
  t -= 2.0f;
  return c / 2.0f * (t * t * t + 2.0f) + b;
}

// Returns the step to add to prev, not the new value: from 0 towards 10 at speed 4 with dt 0.5 it
// is 2.
float Interpolation::InterpolateTowards(float prev, float next, float speed, float dt) {
  const float limit = speed * dt;
  // Kept as in the camera framework: the sign of next, not of the step, picks the bound.
  return next < 0.0f ? std::max(next - prev, -limit) : std::min(next - prev, limit);
}

// Passes through y1 at t = 0 and y2 at t = 1; y0 and y3 only bend the curve between them.
float Interpolation::Cubic(float y0, float y1, float y2, float y3, float t) {
  const float t2 = t * t;
  const float a0 = y3 - y2 - y0 + y1;
  const float a1 = y0 - y1 - a0;
  const float a2 = y2 - y0;
  return a0 * t * t2 + a1 * t2 + a2 * t + y1;
}

// Goes from p1 to p2, with the slope at p1 equal to (p2 - p0) / 2.
float Interpolation::CatmullRom(float p0, float p1, float p2, float p3, float t) {
  const float t2 = t * t;
  const float t3 = t2 * t;
  return 0.5f * (2.0f * p1 + (-p0 + p2) * t + (2.0f * p0 - 5.0f * p1 + 4.0f * p2 - p3) * t2 +
                 (-p0 + 3.0f * p1 - 3.0f * p2 + p3) * t3);
}

vg::Vec3 Interpolation::CatmullRom(vg::Vec3 p0, vg::Vec3 p1, vg::Vec3 p2, vg::Vec3 p3, float t) {
  return {CatmullRom(p0.x, p1.x, p2.x, p3.x, t), CatmullRom(p0.y, p1.y, p2.y, p3.y, t),
          CatmullRom(p0.z, p1.z, p2.z, p3.z, t)};
}

}  // namespace Game::Character::Utils
