/*
 * Extends the vector family to four floats, with w treated as an ordinary component in each
 * operator, length and dot product. The free functions are built from those operators, and toVec3
 * and toVec4 convert to and from Vec3 without any divide. Values are passed by copy and no state
 * is kept.
 */
#pragma once
// 4D vector: homogeneous points and matrix columns.
#include <cmath>

#include "engine/math/Mathf.h"
#include "engine/math/Vec3.h"

namespace vg {

struct Vec4 {
  float x = 0.0f;
  float y = 0.0f;
  float z = 0.0f;
  float w = 0.0f;

  static constexpr Vec4 zero() { return {0.0f, 0.0f, 0.0f, 0.0f}; }
  static constexpr Vec4 one() { return {1.0f, 1.0f, 1.0f, 1.0f}; }

  // Indices 0 to 2 are x, y and z; anything else yields w, with no range check.
  float& operator[](int i) { return i == 0 ? x : (i == 1 ? y : (i == 2 ? z : w)); }
  float operator[](int i) const { return i == 0 ? x : (i == 1 ? y : (i == 2 ? z : w)); }

  // w counts here, so the length of a point with w = 1 is not its 3D length; (3, 4, 0, 1) gives
  // 26, not 25.
  float sqrLength() const { return x * x + y * y + z * z + w * w; }
  float length() const { return std::sqrt(sqrLength()); }
  // Vectors shorter than 1e-5 become zero rather than blowing up.
  Vec4 normalized() const {
    const float len = length();
    // w is divided along with the rest, so this makes a unit 4D vector and does not do a
    // perspective divide.
    return len > 1e-5f ? Vec4{x / len, y / len, z / len, w / len} : Vec4{};
  }
  void normalize() { *this = normalized(); }

  Vec4& operator+=(Vec4 o) { x += o.x; y += o.y; z += o.z; w += o.w; return *this; }
  Vec4& operator-=(Vec4 o) { x -= o.x; y -= o.y; z -= o.z; w -= o.w; return *this; }
  Vec4& operator*=(float s) { x *= s; y *= s; z *= s; w *= s; return *this; }
  Vec4& operator/=(float s) { x /= s; y /= s; z /= s; w /= s; return *this; }
};

inline Vec4 operator+(Vec4 a, Vec4 b) { return {a.x + b.x, a.y + b.y, a.z + b.z, a.w + b.w}; }
inline Vec4 operator-(Vec4 a, Vec4 b) { return {a.x - b.x, a.y - b.y, a.z - b.z, a.w - b.w}; }
inline Vec4 operator-(Vec4 a) { return {-a.x, -a.y, -a.z, -a.w}; }
inline Vec4 operator*(Vec4 a, float s) { return {a.x * s, a.y * s, a.z * s, a.w * s}; }
inline Vec4 operator*(float s, Vec4 a) { return a * s; }
inline Vec4 operator/(Vec4 a, float s) { return {a.x / s, a.y / s, a.z / s, a.w / s}; }
inline bool operator==(Vec4 a, Vec4 b) { return a.x == b.x && a.y == b.y && a.z == b.z && a.w == b.w; }
inline bool operator!=(Vec4 a, Vec4 b) { return !(a == b); }

// A distance test over all four components, squared on both sides to avoid the root.
inline bool approxEqual(Vec4 a, Vec4 b, float eps = 1e-5f) { return (a - b).sqrLength() <= eps * eps; }
inline float dot(Vec4 a, Vec4 b) { return a.x * b.x + a.y * b.y + a.z * b.z + a.w * b.w; }
inline float length(Vec4 v) { return v.length(); }
inline float sqrLength(Vec4 v) { return v.sqrLength(); }
inline float distance(Vec4 a, Vec4 b) { return (a - b).length(); }
inline Vec4 scale(Vec4 a, Vec4 b) { return {a.x * b.x, a.y * b.y, a.z * b.z, a.w * b.w}; }
inline Vec4 min(Vec4 a, Vec4 b) {
  return {std::fmin(a.x, b.x), std::fmin(a.y, b.y), std::fmin(a.z, b.z), std::fmin(a.w, b.w)};
}
inline Vec4 max(Vec4 a, Vec4 b) {
  return {std::fmax(a.x, b.x), std::fmax(a.y, b.y), std::fmax(a.z, b.z), std::fmax(a.w, b.w)};
}
inline Vec4 lerpUnclamped(Vec4 a, Vec4 b, float t) { return a + (b - a) * t; }
// t is clamped to 0..1 here; lerpUnclamped extrapolates outside that range.
inline Vec4 lerp(Vec4 a, Vec4 b, float t) { return lerpUnclamped(a, b, math::clamp01(t)); }
inline Vec4 moveTowards(Vec4 current, Vec4 target, float maxDelta) {
  const Vec4 d = target - current;
  const float dist = d.length();
  // Reaching target exactly ends the motion, and the zero test keeps the division below valid when
  // maxDelta is negative.
  if (dist <= maxDelta || dist == 0.0f) return target;
  return current + d * (maxDelta / dist);
}
inline Vec4 project(Vec4 v, Vec4 onNormal) {
  // Dividing by the squared length means onNormal need not be unit: (2, 3, 0, 0) onto (2, 0, 0, 0)
  // gives 4 / 4 times onNormal, so (2, 0, 0, 0). A near-zero onNormal gives zero.
  const float sq = onNormal.sqrLength();
  return sq < 1e-15f ? Vec4{} : onNormal * (dot(v, onNormal) / sq);
}

// Drops w (no perspective divide).
inline Vec3 toVec3(Vec4 v) { return {v.x, v.y, v.z}; }
// w = 0 for directions, pass 1 for points.
inline Vec4 toVec4(Vec3 v, float w = 0.0f) { return {v.x, v.y, v.z, w}; }

}  // namespace vg
