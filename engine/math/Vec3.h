#pragma once
// 3D vector. Left-handed: +x right, +y up, +z forward.
#include <cmath>

#include "engine/math/Mathf.h"
#include "engine/math/Vec2.h"

namespace vg {

struct Vec3 {
  float x = 0.0f;
  float y = 0.0f;
  float z = 0.0f;

  static constexpr Vec3 zero() { return {0.0f, 0.0f, 0.0f}; }
  static constexpr Vec3 one() { return {1.0f, 1.0f, 1.0f}; }
  static constexpr Vec3 up() { return {0.0f, 1.0f, 0.0f}; }
  static constexpr Vec3 down() { return {0.0f, -1.0f, 0.0f}; }
  static constexpr Vec3 forward() { return {0.0f, 0.0f, 1.0f}; }
  static constexpr Vec3 back() { return {0.0f, 0.0f, -1.0f}; }
  static constexpr Vec3 right() { return {1.0f, 0.0f, 0.0f}; }
  static constexpr Vec3 left() { return {-1.0f, 0.0f, 0.0f}; }

  float& operator[](int i) { return i == 0 ? x : (i == 1 ? y : z); }
  float operator[](int i) const { return i == 0 ? x : (i == 1 ? y : z); }

  float sqrLength() const { return x * x + y * y + z * z; }
  float length() const { return std::sqrt(sqrLength()); }
  // Vectors shorter than 1e-5 become zero rather than blowing up.
  Vec3 normalized() const {
    const float len = length();
    return len > 1e-5f ? Vec3{x / len, y / len, z / len} : Vec3{};
  }
  void normalize() { *this = normalized(); }

  Vec3& operator+=(Vec3 o) { x += o.x; y += o.y; z += o.z; return *this; }
  Vec3& operator-=(Vec3 o) { x -= o.x; y -= o.y; z -= o.z; return *this; }
  Vec3& operator*=(float s) { x *= s; y *= s; z *= s; return *this; }
  Vec3& operator/=(float s) { x /= s; y /= s; z /= s; return *this; }
};

inline Vec3 operator+(Vec3 a, Vec3 b) { return {a.x + b.x, a.y + b.y, a.z + b.z}; }
inline Vec3 operator-(Vec3 a, Vec3 b) { return {a.x - b.x, a.y - b.y, a.z - b.z}; }
inline Vec3 operator-(Vec3 a) { return {-a.x, -a.y, -a.z}; }
inline Vec3 operator*(Vec3 a, float s) { return {a.x * s, a.y * s, a.z * s}; }
inline Vec3 operator*(float s, Vec3 a) { return {a.x * s, a.y * s, a.z * s}; }
inline Vec3 operator/(Vec3 a, float s) { return {a.x / s, a.y / s, a.z / s}; }
inline bool operator==(Vec3 a, Vec3 b) { return a.x == b.x && a.y == b.y && a.z == b.z; }
inline bool operator!=(Vec3 a, Vec3 b) { return !(a == b); }

inline bool approxEqual(Vec3 a, Vec3 b, float eps = 1e-5f) { return (a - b).sqrLength() <= eps * eps; }
inline float dot(Vec3 a, Vec3 b) { return a.x * b.x + a.y * b.y + a.z * b.z; }
// Usual formula; in this left-handed frame cross(right, up) == forward.
inline Vec3 cross(Vec3 a, Vec3 b) {
  return {a.y * b.z - a.z * b.y, a.z * b.x - a.x * b.z, a.x * b.y - a.y * b.x};
}
inline float length(Vec3 v) { return v.length(); }
inline float sqrLength(Vec3 v) { return v.sqrLength(); }
inline float distance(Vec3 a, Vec3 b) { return (a - b).length(); }
inline Vec3 scale(Vec3 a, Vec3 b) { return {a.x * b.x, a.y * b.y, a.z * b.z}; }
inline Vec3 min(Vec3 a, Vec3 b) { return {std::fmin(a.x, b.x), std::fmin(a.y, b.y), std::fmin(a.z, b.z)}; }
inline Vec3 abs(Vec3 v) { return {std::fabs(v.x), std::fabs(v.y), std::fabs(v.z)}; }
inline Vec3 max(Vec3 a, Vec3 b) { return {std::fmax(a.x, b.x), std::fmax(a.y, b.y), std::fmax(a.z, b.z)}; }
inline Vec3 lerpUnclamped(Vec3 a, Vec3 b, float t) { return a + (b - a) * t; }
inline Vec3 lerp(Vec3 a, Vec3 b, float t) { return lerpUnclamped(a, b, math::clamp01(t)); }
// normal is expected to be unit length.
inline Vec3 reflect(Vec3 dir, Vec3 normal) { return dir - normal * (2.0f * dot(dir, normal)); }

inline Vec3 project(Vec3 v, Vec3 onNormal) {
  const float sq = onNormal.sqrLength();
  return sq < 1e-15f ? Vec3{} : onNormal * (dot(v, onNormal) / sq);
}
inline Vec3 projectOnPlane(Vec3 v, Vec3 planeNormal) { return v - project(v, planeNormal); }

inline Vec3 moveTowards(Vec3 current, Vec3 target, float maxDelta) {
  const Vec3 d = target - current;
  const float dist = d.length();
  if (dist <= maxDelta || dist == 0.0f) return target;
  return current + d * (maxDelta / dist);
}
inline Vec3 clampMagnitude(Vec3 v, float maxLength) {
  const float sq = v.sqrLength();
  return sq > maxLength * maxLength ? v * (maxLength / std::sqrt(sq)) : v;
}

// Unsigned angle in degrees, 0 when either vector is ~zero. atan2 keeps
// small angles accurate where acos would not.
inline float angle(Vec3 a, Vec3 b) {
  if (a.sqrLength() < 1e-10f || b.sqrLength() < 1e-10f) return 0.0f;
  return std::atan2(cross(a, b).length(), dot(a, b)) * math::rad2deg;
}
// Positive when turning from a to b is a positive rotation about axis
// (signedAngle(forward, right, up) == +90).
inline float signedAngle(Vec3 a, Vec3 b, Vec3 axis) {
  return angle(a, b) * math::sign(dot(axis, cross(a, b)));
}

// Rotates direction a toward b by t of the angle between them and
// interpolates the length; t clamped.
inline Vec3 slerp(Vec3 a, Vec3 b, float t) {
  t = math::clamp01(t);
  const float la = a.length();
  const float lb = b.length();
  if (la < 1e-5f || lb < 1e-5f) return lerpUnclamped(a, b, t);
  const Vec3 ua = a / la;
  const Vec3 ub = b / lb;
  const float len = math::lerpUnclamped(la, lb, t);
  const float c = math::clamp(dot(ua, ub), -1.0f, 1.0f);
  if (c > 0.9995f) return lerpUnclamped(ua, ub, t).normalized() * len;
  // Direction inside the plane of a and b, perpendicular to a.
  Vec3 perp = ub - ua * c;
  if (perp.sqrLength() < 1e-10f) {
    // Opposite: any perpendicular plane will do.
    perp = cross(ua, std::fabs(ua.x) < 0.9f ? Vec3::right() : Vec3::up());
  }
  perp.normalize();
  const float theta = std::acos(c) * t;
  return (ua * std::cos(theta) + perp * std::sin(theta)) * len;
}

// Vector version of math::smoothDamp; overshoot check is along the path.
inline Vec3 smoothDamp(Vec3 current, Vec3 target, Vec3& velocity, float smoothTime, float maxSpeed,
                       float dt) {
  smoothTime = smoothTime < 0.0001f ? 0.0001f : smoothTime;
  const float omega = 2.0f / smoothTime;
  const float x = omega * dt;
  const float ex = 1.0f / (1.0f + x + 0.48f * x * x + 0.235f * x * x * x);
  const Vec3 originalTo = target;
  const Vec3 change = clampMagnitude(current - target, maxSpeed * smoothTime);
  target = current - change;
  const Vec3 temp = (velocity + change * omega) * dt;
  velocity = (velocity - temp * omega) * ex;
  Vec3 out = target + (change + temp) * ex;
  if (dot(originalTo - current, out - originalTo) > 0.0f) {
    out = originalTo;
    velocity = {};
  }
  return out;
}
inline Vec3 smoothDamp(Vec3 current, Vec3 target, Vec3& velocity, float smoothTime, float dt) {
  return smoothDamp(current, target, velocity, smoothTime, math::infinity, dt);
}

// Drops z.
inline Vec2 toVec2(Vec3 v) { return {v.x, v.y}; }
// z = 0.
inline Vec3 toVec3(Vec2 v) { return {v.x, v.y, 0.0f}; }

}  // namespace vg
