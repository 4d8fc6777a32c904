/*
 * Turns a linear progress value into an eased one, with one closed-form formula per curve and no
 * state between calls. The input is clamped to 0..1 before the switch, so a caller may pass a time
 * that has run past its end. The three bounce curves share one helper, which the others mirror or
 * halve.
 */
#include "engine/anim/Ease.h"

#include <cmath>

#include "engine/math/Mathf.h"

namespace vg {

namespace {
// Four parabolas of equal steepness, each shifted so neighbours meet at 1. The second spans 0.5 /
// 2.75 either side of its centre, where 7.5625 * t * t is 0.25, and 0.25 + 0.75 = 1.
float outBounce(float t) {
  const float n = 7.5625f, d = 2.75f;
  if (t < 1.0f / d) return n * t * t;
  if (t < 2.0f / d) {
    t -= 1.5f / d;
    return n * t * t + 0.75f;
  }
  if (t < 2.5f / d) {
    t -= 2.25f / d;
    return n * t * t + 0.9375f;
  }
  t -= 2.625f / d;
  return n * t * t + 0.984375f;
}
}  // namespace

float ease(Ease e, float t) {
  t = math::clamp01(t);
  const float pi = math::pi;
  const float c1 = 1.70158f, c2 = c1 * 1.525f, c3 = c1 + 1.0f;
  switch (e) {
    case Ease::Linear:
      return t;
    case Ease::InQuad:
      return t * t;
    case Ease::OutQuad:
      return 1.0f - (1.0f - t) * (1.0f - t);
    case Ease::InOutQuad:
      return t < 0.5f ? 2.0f * t * t : 1.0f - std::pow(-2.0f * t + 2.0f, 2.0f) / 2.0f;
    case Ease::InCubic:
      return t * t * t;
    case Ease::OutCubic:
      return 1.0f - std::pow(1.0f - t, 3.0f);
    case Ease::InOutCubic:
      return t < 0.5f ? 4.0f * t * t * t : 1.0f - std::pow(-2.0f * t + 2.0f, 3.0f) / 2.0f;
    case Ease::InSine:
      return 1.0f - std::cos(t * pi / 2.0f);
    case Ease::OutSine:
      return std::sin(t * pi / 2.0f);
    case Ease::InOutSine:
      return -(std::cos(pi * t) - 1.0f) / 2.0f;
    case Ease::InExpo:
      // The power alone would give 2^-10, about 0.001, at t = 0, so the start is returned as an
      // exact 0.
      return t == 0.0f ? 0.0f : std::pow(2.0f, 10.0f * t - 10.0f);
    case Ease::OutExpo:
      return t == 1.0f ? 1.0f : 1.0f - std::pow(2.0f, -10.0f * t);
    case Ease::InOutExpo:
      if (t == 0.0f || t == 1.0f) return t;
      return t < 0.5f ? std::pow(2.0f, 20.0f * t - 10.0f) / 2.0f
                      : (2.0f - std::pow(2.0f, -20.0f * t + 10.0f)) / 2.0f;
    case Ease::InBack:
      // Dips below zero first: t = 0.5 gives 0.338 - 0.425, about -0.09.
      return c3 * t * t * t - c1 * t * t;
    case Ease::OutBack:
      return 1.0f + c3 * std::pow(t - 1.0f, 3.0f) + c1 * std::pow(t - 1.0f, 2.0f);
    case Ease::InOutBack:
      return t < 0.5f ? (std::pow(2.0f * t, 2.0f) * ((c2 + 1.0f) * 2.0f * t - c2)) / 2.0f
                      : (std::pow(2.0f * t - 2.0f, 2.0f) * ((c2 + 1.0f) * (t * 2.0f - 2.0f) + c2) +
                         2.0f) /
                            2.0f;
    case Ease::InBounce:
      // The out curve run backwards and flipped, so the small bounces come first.
      return 1.0f - outBounce(1.0f - t);
    case Ease::OutBounce:
      return outBounce(t);
    case Ease::InOutBounce:
      return t < 0.5f ? (1.0f - outBounce(1.0f - 2.0f * t)) / 2.0f
                      : (1.0f + outBounce(2.0f * t - 1.0f)) / 2.0f;
    case Ease::InElastic:
      if (t == 0.0f || t == 1.0f) return t;
      return -std::pow(2.0f, 10.0f * t - 10.0f) *
             std::sin((t * 10.0f - 10.75f) * (2.0f * pi / 3.0f));
    case Ease::OutElastic:
      if (t == 0.0f || t == 1.0f) return t;
      return std::pow(2.0f, -10.0f * t) * std::sin((t * 10.0f - 0.75f) * (2.0f * pi / 3.0f)) + 1.0f;
  }
  // Reached only by a value that matches no case; it then behaves as Linear.
  return t;
}

}  // namespace vg
