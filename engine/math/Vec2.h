/*
 * Holds a plain two-float value type and the inline arithmetic around it, passed by value
 * throughout. The free functions build on the operators and on length and sqrLength, so a change
 * to those reaches lerp, moveTowards, angle and smoothDamp alike. Nothing is stored between calls
 * except the velocity that smoothDamp takes by reference, which the caller must keep and hand back
 * each step.
 */
#pragma once
// 2D vector (screen, UI and ground-plane math). x right, y up.
#include <cmath>

#include "engine/math/Mathf.h"

namespace vg {

struct Vec2 {
  float x = 0.0f;
  float y = 0.0f;

  static constexpr Vec2 zero() { return {0.0f, 0.0f}; }
  static constexpr Vec2 one() { return {1.0f, 1.0f}; }
  static constexpr Vec2 up() { return {0.0f, 1.0f}; }
  static constexpr Vec2 down() { return {0.0f, -1.0f}; }
  static constexpr Vec2 right() { return {1.0f, 0.0f}; }
  static constexpr Vec2 left() { return {-1.0f, 0.0f}; }

  // Index 0 is x and every other index yields y; there is no range check.
  float& operator[](int i) { return i == 0 ? x : y; }
  float operator[](int i) const { return i == 0 ? x : y; }

  float sqrLength() const { return x * x + y * y; }
  float length() const { return std::sqrt(sqrLength()); }
  // Vectors shorter than 1e-5 become zero rather than blowing up.
  Vec2 normalized() const {
    // The length is compared before dividing, so a zero vector never reaches the division.
    const float len = length();
    return len > 1e-5f ? Vec2{x / len, y / len} : Vec2{};
  }
  void normalize() { *this = normalized(); }

  Vec2& operator+=(Vec2 o) { x += o.x; y += o.y; return *this; }
  Vec2& operator-=(Vec2 o) { x -= o.x; y -= o.y; return *this; }
  Vec2& operator*=(float s) { x *= s; y *= s; return *this; }
  Vec2& operator/=(float s) { x /= s; y /= s; return *this; }
};

inline Vec2 operator+(Vec2 a, Vec2 b) { return {a.x + b.x, a.y + b.y}; }
inline Vec2 operator-(Vec2 a, Vec2 b) { return {a.x - b.x, a.y - b.y}; }
inline Vec2 operator-(Vec2 a) { return {-a.x, -a.y}; }
inline Vec2 operator*(Vec2 a, float s) { return {a.x * s, a.y * s}; }
inline Vec2 operator*(float s, Vec2 a) { return {a.x * s, a.y * s}; }
inline Vec2 operator/(Vec2 a, float s) { return {a.x / s, a.y / s}; }
inline bool operator==(Vec2 a, Vec2 b) { return a.x == b.x && a.y == b.y; }
inline bool operator!=(Vec2 a, Vec2 b) { return !(a == b); }

// Compares the distance between the points with eps, both squared to save the root; this is not a
// per-component test.
inline bool approxEqual(Vec2 a, Vec2 b, float eps = 1e-5f) { return (a - b).sqrLength() <= eps * eps; }
inline float dot(Vec2 a, Vec2 b) { return a.x * b.x + a.y * b.y; }
// z of the 3D cross product; positive when b is counter-clockwise from a.
inline float cross(Vec2 a, Vec2 b) { return a.x * b.y - a.y * b.x; }
inline float length(Vec2 v) { return v.length(); }
inline float sqrLength(Vec2 v) { return v.sqrLength(); }
inline float distance(Vec2 a, Vec2 b) { return (a - b).length(); }
// a rotated 90 degrees counter-clockwise.
inline Vec2 perpendicular(Vec2 v) { return {-v.y, v.x}; }
inline Vec2 scale(Vec2 a, Vec2 b) { return {a.x * b.x, a.y * b.y}; }
// std::fmin returns the other operand when one is NaN, so a NaN component is dropped here rather
// than spread.
inline Vec2 min(Vec2 a, Vec2 b) { return {std::fmin(a.x, b.x), std::fmin(a.y, b.y)}; }
inline Vec2 max(Vec2 a, Vec2 b) { return {std::fmax(a.x, b.x), std::fmax(a.y, b.y)}; }
inline Vec2 lerpUnclamped(Vec2 a, Vec2 b, float t) { return a + (b - a) * t; }
inline Vec2 lerp(Vec2 a, Vec2 b, float t) { return lerpUnclamped(a, b, math::clamp01(t)); }
// normal must be unit length. For example (1, -1) against (0, 1) has dot -1, so (0, -2) is
// subtracted and the result is (1, 1).
inline Vec2 reflect(Vec2 dir, Vec2 normal) { return dir - normal * (2.0f * dot(dir, normal)); }

inline Vec2 moveTowards(Vec2 current, Vec2 target, float maxDelta) {
  const Vec2 d = target - current;
  const float dist = d.length();
  // Landing on target exactly stops a follower from jittering around it. The zero test matters
  // when maxDelta is negative, where the first test fails and the division below would be by zero.
  if (dist <= maxDelta || dist == 0.0f) return target;
  // From (0, 0) to (3, 4) with maxDelta 2, dist is 5 and the step is 0.4 of d: (1.2, 1.6).
  return current + d * (maxDelta / dist);
}
inline Vec2 clampMagnitude(Vec2 v, float maxLength) {
  // The root is taken only when v is too long. An infinite maxLength fails the comparison and
  // returns v untouched, which the smoothDamp overload without maxSpeed relies on.
  const float sq = v.sqrLength();
  return sq > maxLength * maxLength ? v * (maxLength / std::sqrt(sq)) : v;
}

// Unsigned angle in degrees, 0 when either vector is ~zero.
inline float angle(Vec2 a, Vec2 b) {
  // 1e-10 is the square of the 1e-5 cutoff in normalized().
  if (a.sqrLength() < 1e-10f || b.sqrLength() < 1e-10f) return 0.0f;
  // Cross and dot both carry the factor |a||b|, so atan2 needs no normalized inputs.
  return std::fabs(std::atan2(cross(a, b), dot(a, b))) * math::rad2deg;
}
// Signed angle in degrees, positive counter-clockwise from a to b.
inline float signedAngle(Vec2 a, Vec2 b) { return angle(a, b) * math::sign(cross(a, b)); }
// Direction angle of v in degrees, counter-clockwise from +x, in (-180, 180].
inline float angleOf(Vec2 v) { return std::atan2(v.y, v.x) * math::rad2deg; }

// Vector version of math::smoothDamp; overshoot check is along the path.
inline Vec2 smoothDamp(Vec2 current, Vec2 target, Vec2& velocity, float smoothTime, float maxSpeed,
                       float dt) {
  // The floor keeps omega finite when smoothTime is zero or negative.
  smoothTime = smoothTime < 0.0001f ? 0.0001f : smoothTime;
  const float omega = 2.0f / smoothTime;
  const float x = omega * dt;
  const float ex = 1.0f / (1.0f + x + 0.48f * x * x + 0.235f * x * x * x);
  const Vec2 originalTo = target;
  const Vec2 change = clampMagnitude(current - target, maxSpeed * smoothTime);
  // The working target is pulled to within the clamped distance; originalTo keeps the real one for
  // the overshoot test.
  target = current - change;
  const Vec2 temp = (velocity + change * omega) * dt;
  velocity = (velocity - temp * omega) * ex;
  Vec2 out = target + (change + temp) * ex;
  if (dot(originalTo - current, out - originalTo) > 0.0f) {
    out = originalTo;
    // Velocity is cleared with the snap, or the next step would start by moving past the target.
    velocity = {};
  }
  return out;
}
inline Vec2 smoothDamp(Vec2 current, Vec2 target, Vec2& velocity, float smoothTime, float dt) {
  return smoothDamp(current, target, velocity, smoothTime, math::infinity, dt);
}

}  // namespace vg
