#pragma once
// Scalar helpers for gameplay math. Angles are in degrees unless a name says
// otherwise; everything is single precision.
#include <cfloat>
#include <cmath>
#include <cstdint>
#include <limits>

namespace vg::math {

inline constexpr float pi = 3.14159265358979f;
inline constexpr float deg2rad = pi / 180.0f;
inline constexpr float rad2deg = 180.0f / pi;
// Float machine epsilon; approximately() uses 8x this as its absolute floor.
inline constexpr float epsilon = FLT_EPSILON;
inline constexpr float infinity = std::numeric_limits<float>::infinity();

inline float clamp(float v, float lo, float hi) { return v < lo ? lo : (v > hi ? hi : v); }
inline int clamp(int v, int lo, int hi) { return v < lo ? lo : (v > hi ? hi : v); }
inline float clamp01(float v) { return clamp(v, 0.0f, 1.0f); }

inline float lerpUnclamped(float a, float b, float t) { return a + (b - a) * t; }
inline float lerp(float a, float b, float t) { return lerpUnclamped(a, b, clamp01(t)); }
// Where v lies between a and b, clamped to 0..1; 0 for an empty range.
inline float inverseLerp(float a, float b, float v) { return a != b ? clamp01((v - a) / (b - a)) : 0.0f; }

// +1 for zero too, so callers can multiply by it without losing magnitude.
inline float sign(float f) { return f >= 0.0f ? 1.0f : -1.0f; }

// Steps current toward target by at most maxDelta, never past it.
inline float moveTowards(float current, float target, float maxDelta) {
  if (std::fabs(target - current) <= maxDelta) return target;
  return current + sign(target - current) * maxDelta;
}

// Wraps t into [0, length]; works for negative t (repeat(-1, 3) == 2).
inline float repeat(float t, float length) {
  return clamp(t - std::floor(t / length) * length, 0.0f, length);
}
// Bounces t back and forth between 0 and length.
inline float pingPong(float t, float length) {
  t = repeat(t, length * 2.0f);
  return length - std::fabs(t - length);
}

// Shortest signed difference from current to target, in (-180, 180].
inline float deltaAngle(float current, float target) {
  float d = repeat(target - current, 360.0f);
  return d > 180.0f ? d - 360.0f : d;
}
inline float lerpAngle(float a, float b, float t) { return a + deltaAngle(a, b) * clamp01(t); }
inline float moveTowardsAngle(float current, float target, float maxDelta) {
  float d = deltaAngle(current, target);
  if (-maxDelta < d && d < maxDelta) return target;
  return moveTowards(current, current + d, maxDelta);
}

// Critically damped spring toward target (cheap exp approximation). velocity
// is the caller's state; maxSpeed caps the speed; never overshoots target.
inline float smoothDamp(float current, float target, float& velocity, float smoothTime,
                        float maxSpeed, float dt) {
  smoothTime = smoothTime < 0.0001f ? 0.0001f : smoothTime;
  const float omega = 2.0f / smoothTime;
  const float x = omega * dt;
  const float ex = 1.0f / (1.0f + x + 0.48f * x * x + 0.235f * x * x * x);
  const float originalTo = target;
  const float maxChange = maxSpeed * smoothTime;
  const float change = clamp(current - target, -maxChange, maxChange);
  target = current - change;
  const float temp = (velocity + omega * change) * dt;
  velocity = (velocity - omega * temp) * ex;
  float out = target + (change + temp) * ex;
  if ((originalTo - current > 0.0f) == (out > originalTo)) {
    out = originalTo;
    velocity = 0.0f;
  }
  return out;
}
inline float smoothDamp(float current, float target, float& velocity, float smoothTime, float dt) {
  return smoothDamp(current, target, velocity, smoothTime, infinity, dt);
}
// Same spring, taking the short way around the circle.
inline float smoothDampAngle(float current, float target, float& velocity, float smoothTime,
                             float maxSpeed, float dt) {
  return smoothDamp(current, current + deltaAngle(current, target), velocity, smoothTime, maxSpeed, dt);
}
inline float smoothDampAngle(float current, float target, float& velocity, float smoothTime, float dt) {
  return smoothDampAngle(current, target, velocity, smoothTime, infinity, dt);
}

// Hermite ease between from and to (t clamped).
inline float smoothStep(float from, float to, float t) {
  t = clamp01(t);
  t = t * t * (3.0f - 2.0f * t);
  return from + (to - from) * t;
}

// Relative comparison with a small absolute floor for values near zero.
inline bool approximately(float a, float b) {
  const float scale = std::fmax(std::fabs(a), std::fabs(b));
  return std::fabs(b - a) < std::fmax(1e-6f * scale, epsilon * 8.0f);
}

// Halves round to the even neighbour (0.5 -> 0, 1.5 -> 2, -2.5 -> -2),
// independent of the FPU rounding mode.
inline float round(float f) {
  const float r = std::floor(f);
  const float frac = f - r;
  if (frac > 0.5f) return r + 1.0f;
  if (frac < 0.5f) return r;
  return std::fmod(r, 2.0f) == 0.0f ? r : r + 1.0f;
}
inline int roundToInt(float f) { return static_cast<int>(round(f)); }
inline int floorToInt(float f) { return static_cast<int>(std::floor(f)); }
inline int ceilToInt(float f) { return static_cast<int>(std::ceil(f)); }

inline bool isPowerOfTwo(uint32_t v) { return v != 0 && (v & (v - 1)) == 0; }
// Smallest power of two >= v (1 for 0); values above 2^31 give 0.
inline uint32_t nextPowerOfTwo(uint32_t v) {
  if (v <= 1) return 1;
  --v;
  v |= v >> 1;
  v |= v >> 2;
  v |= v >> 4;
  v |= v >> 8;
  v |= v >> 16;
  return v + 1;
}

// sRGB transfer curve for colour channels in 0..1.
inline float gammaToLinear(float c) {
  return c <= 0.04045f ? c / 12.92f : std::pow((c + 0.055f) / 1.055f, 2.4f);
}
inline float linearToGamma(float c) {
  return c <= 0.0031308f ? c * 12.92f : 1.055f * std::pow(c, 1.0f / 2.4f) - 0.055f;
}

// 2D gradient noise, deterministic, roughly 0..1 (0.5 at integer lattice points).
float perlinNoise(float x, float y);

}  // namespace vg::math
