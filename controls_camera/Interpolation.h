#pragma once
// Easing curves of the parameter blends and shakes: result = (1 - w) a + w b.
#include "engine/math/Vec2.h"
#include "engine/math/Vec3.h"

namespace Game::Character::Utils {

class Interpolation {
 public:
  // Weights for t.
  static float WeightS(float t) { return t * t * (3.0f - 2.0f * t); }
  static float WeightS2(float t) { return t + t * t - t * t * t; }
  static float WeightS3(float t) { return 1.0f - t - t * t + t * t * t; }

  template <class V>
  static V Lerp(V a, V b, float t) {
    return Blend(a, b, t);
  }
  // Smoothstep.
  template <class V>
  static V LerpS(V a, V b, float t) {
    return Blend(a, b, WeightS(t));
  }
  // Ease-out; the parameter blend of the camera configurations.
  template <class V>
  static V LerpS2(V a, V b, float t) {
    return Blend(a, b, WeightS2(t));
  }
  // Falls from 1 at t = 0 to 0 at t = 1: pass 1 - progress for an ease-in.
  template <class V>
  static V LerpS3(V a, V b, float t) {
    return Blend(a, b, WeightS3(t));
  }
  template <class V>
  static V LerpExpN(V a, V b, float t, float n) {
    return Blend(a, b, ExpN(t, n));
  }

  // x^n as exp(n ln x): 0 for x = 0, NaN for negative x.
  static float ExpN(float x, float n);
  static float EaseInOutCubic(float t, float b, float c, float d);
  static float InterpolateTowards(float prev, float next, float speed, float dt);
  static float Cubic(float y0, float y1, float y2, float y3, float t);
  static float CatmullRom(float p0, float p1, float p2, float p3, float t);
  static vg::Vec3 CatmullRom(vg::Vec3 p0, vg::Vec3 p1, vg::Vec3 p2, vg::Vec3 p3, float t);

 private:
  template <class V>
  static V Blend(V a, V b, float w) {
    return a * (1.0f - w) + b * w;
  }
};

}  // namespace Game::Character::Utils
