#pragma once
// Unit quaternion rotations in the left-handed, y-up frame. A positive angle
// about +y turns +z toward +x (angleAxis(90, up) * forward == right); about +x
// it pitches +z down toward -y. Euler angles are degrees applied z, then x,
// then y: euler(x, y, z) == angleAxis(y, up) * angleAxis(x, right) * angleAxis(z, forward).
#include <cmath>

#include "engine/math/Mathf.h"
#include "engine/math/Vec3.h"

namespace vg {

struct Quat {
  float x = 0.0f;
  float y = 0.0f;
  float z = 0.0f;
  float w = 1.0f;

  static constexpr Quat identity() { return {0.0f, 0.0f, 0.0f, 1.0f}; }

  // Rotation of deg degrees about axis (normalized here; zero axis -> identity).
  static Quat angleAxis(float deg, Vec3 axis) {
    const Vec3 n = axis.normalized();
    if (n == Vec3{}) return identity();
    const float half = deg * math::deg2rad * 0.5f;
    const float s = std::sin(half);
    return {n.x * s, n.y * s, n.z * s, std::cos(half)};
  }
  static Quat euler(float xDeg, float yDeg, float zDeg);
  static Quat euler(Vec3 deg) { return euler(deg.x, deg.y, deg.z); }
  // Rotation whose +z maps to forward and +y as close to up as possible.
  // Zero forward gives identity; up parallel to forward falls back to the
  // shortest turn from +z.
  static Quat lookRotation(Vec3 forward, Vec3 up = Vec3::up());
  // Shortest rotation taking direction from onto direction to; opposite
  // vectors turn 180 degrees about some perpendicular axis.
  static Quat fromToRotation(Vec3 from, Vec3 to);
  // Rotation mapping +x, +y, +z onto the given orthonormal axes.
  static Quat fromBasis(Vec3 right, Vec3 up, Vec3 forward);

  static float dot(Quat a, Quat b) { return a.x * b.x + a.y * b.y + a.z * b.z + a.w * b.w; }
  // Angle in degrees between two rotations (q and -q count as equal).
  static float angle(Quat a, Quat b);
  static Quat slerpUnclamped(Quat a, Quat b, float t);
  static Quat slerp(Quat a, Quat b, float t) { return slerpUnclamped(a, b, math::clamp01(t)); }
  // Normalized linear blend along the short path; cheaper than slerp.
  static Quat lerp(Quat a, Quat b, float t);
  // Turns from toward to by at most maxDegreesDelta, never past to.
  static Quat rotateTowards(Quat from, Quat to, float maxDegreesDelta);

  // Euler angles in degrees, each in [0, 360), such that euler(result)
  // reproduces this rotation. At gimbal lock (x = +-90) z is reported as 0.
  Vec3 eulerAngles() const;
  // deg in [0, 360]; axis is unit (right() for no rotation).
  void toAngleAxis(float& deg, Vec3& axis) const;

  float lengthSq() const { return x * x + y * y + z * z + w * w; }
  Quat normalized() const {
    const float len = std::sqrt(lengthSq());
    return len > 1e-8f ? Quat{x / len, y / len, z / len, w / len} : identity();
  }
  // General inverse (conjugate over squared norm); exact conjugate for unit input.
  Quat inverse() const {
    const float n = lengthSq();
    if (n <= 0.0f) return identity();
    return {-x / n, -y / n, -z / n, w / n};
  }
};

// Hamilton product: (a * b) * v rotates by b first, then a.
inline Quat operator*(Quat a, Quat b) {
  return {a.w * b.x + a.x * b.w + a.y * b.z - a.z * b.y,
          a.w * b.y - a.x * b.z + a.y * b.w + a.z * b.x,
          a.w * b.z + a.x * b.y - a.y * b.x + a.z * b.w,
          a.w * b.w - a.x * b.x - a.y * b.y - a.z * b.z};
}

// Rotates v by q (q assumed unit).
inline Vec3 operator*(Quat q, Vec3 v) {
  const Vec3 u{q.x, q.y, q.z};
  const Vec3 t = cross(u, v) * 2.0f;
  return v + t * q.w + cross(u, t);
}

inline bool operator==(Quat a, Quat b) { return a.x == b.x && a.y == b.y && a.z == b.z && a.w == b.w; }
inline bool operator!=(Quat a, Quat b) { return !(a == b); }
// Same rotation within eps, treating q and -q as equal.
inline bool approxEqual(Quat a, Quat b, float eps = 1e-5f) { return std::fabs(Quat::dot(a, b)) >= 1.0f - eps; }

inline Quat Quat::euler(float xDeg, float yDeg, float zDeg) {
  const float hx = xDeg * math::deg2rad * 0.5f;
  const float hy = yDeg * math::deg2rad * 0.5f;
  const float hz = zDeg * math::deg2rad * 0.5f;
  const float sx = std::sin(hx), cx = std::cos(hx);
  const float sy = std::sin(hy), cy = std::cos(hy);
  const float sz = std::sin(hz), cz = std::cos(hz);
  // Expanded qy * qx * qz.
  return {cy * sx * cz + sy * cx * sz,
          sy * cx * cz - cy * sx * sz,
          cy * cx * sz - sy * sx * cz,
          cy * cx * cz + sy * sx * sz};
}

inline float Quat::angle(Quat a, Quat b) {
  const Quat r = a.inverse() * b;
  const float s = std::sqrt(r.x * r.x + r.y * r.y + r.z * r.z);
  return 2.0f * std::atan2(s, std::fabs(r.w)) * math::rad2deg;
}

inline Quat Quat::slerpUnclamped(Quat a, Quat b, float t) {
  float c = dot(a, b);
  if (c < 0.0f) {  // take the short way round
    b = {-b.x, -b.y, -b.z, -b.w};
    c = -c;
  }
  float wa, wb;
  if (c > 0.9995f) {  // nearly parallel: lerp is accurate and avoids 0/0
    wa = 1.0f - t;
    wb = t;
  } else {
    const float theta = std::acos(c);
    const float s = std::sin(theta);
    wa = std::sin((1.0f - t) * theta) / s;
    wb = std::sin(t * theta) / s;
  }
  return Quat{a.x * wa + b.x * wb, a.y * wa + b.y * wb, a.z * wa + b.z * wb, a.w * wa + b.w * wb}.normalized();
}

inline Quat Quat::lerp(Quat a, Quat b, float t) {
  t = math::clamp01(t);
  const float wb = dot(a, b) < 0.0f ? -t : t;
  const float wa = 1.0f - t;
  return Quat{a.x * wa + b.x * wb, a.y * wa + b.y * wb, a.z * wa + b.z * wb, a.w * wa + b.w * wb}.normalized();
}

inline Quat Quat::rotateTowards(Quat from, Quat to, float maxDegreesDelta) {
  const float a = angle(from, to);
  if (a == 0.0f || a <= maxDegreesDelta) return to;  // arrive exactly, no slerp rounding
  return slerpUnclamped(from, to, maxDegreesDelta / a);
}

}  // namespace vg
