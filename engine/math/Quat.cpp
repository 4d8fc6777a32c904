#include "engine/math/Quat.h"

namespace vg {

namespace {

float wrap360(float deg) {
  float d = std::fmod(deg, 360.0f);
  if (d < 0.0f) d += 360.0f;
  return d >= 360.0f ? 0.0f : d;  // -tiny + 360 can round up to 360
}

}  // namespace

Quat Quat::fromBasis(Vec3 r, Vec3 u, Vec3 f) {
  // Matrix columns are r, u, f; pick the largest diagonal term for stability.
  const float trace = r.x + u.y + f.z;
  Quat q;
  if (trace > 0.0f) {
    const float s = std::sqrt(trace + 1.0f) * 2.0f;
    q = {(u.z - f.y) / s, (f.x - r.z) / s, (r.y - u.x) / s, 0.25f * s};
  } else if (r.x > u.y && r.x > f.z) {
    const float s = std::sqrt(1.0f + r.x - u.y - f.z) * 2.0f;
    q = {0.25f * s, (u.x + r.y) / s, (f.x + r.z) / s, (u.z - f.y) / s};
  } else if (u.y > f.z) {
    const float s = std::sqrt(1.0f + u.y - r.x - f.z) * 2.0f;
    q = {(u.x + r.y) / s, 0.25f * s, (f.y + u.z) / s, (f.x - r.z) / s};
  } else {
    const float s = std::sqrt(1.0f + f.z - r.x - u.y) * 2.0f;
    q = {(f.x + r.z) / s, (f.y + u.z) / s, 0.25f * s, (r.y - u.x) / s};
  }
  return q.normalized();
}

Quat Quat::lookRotation(Vec3 forward, Vec3 up) {
  const Vec3 f = forward.normalized();
  if (f == Vec3{}) return identity();
  const Vec3 r = cross(up, f).normalized();
  if (r == Vec3{}) return fromToRotation(Vec3::forward(), f);
  return fromBasis(r, cross(f, r), f);
}

Quat Quat::fromToRotation(Vec3 from, Vec3 to) {
  const Vec3 a = from.normalized();
  const Vec3 b = to.normalized();
  if (a == Vec3{} || b == Vec3{}) return identity();
  const float c = vg::dot(a, b);  // Quat::dot would shadow it here
  if (c < -0.999999f) {
    Vec3 axis = cross(Vec3::right(), a);
    if (axis.sqrLength() < 1e-6f) axis = cross(Vec3::up(), a);
    return angleAxis(180.0f, axis);
  }
  // Half-way quaternion: (a x b, 1 + a.b) normalizes to the rotation by the angle between.
  const Vec3 v = cross(a, b);
  return Quat{v.x, v.y, v.z, 1.0f + c}.normalized();
}

Vec3 Quat::eulerAngles() const {
  const Quat q = normalized();
  // Entries of the rotation matrix R = Ry * Rx * Rz that isolate each angle:
  // R12 = -sin x, R02 = sin y cos x, R22 = cos y cos x, R10 = cos x sin z, R11 = cos x cos z.
  const float r12 = 2.0f * (q.y * q.z - q.w * q.x);
  const float r02 = 2.0f * (q.x * q.z + q.w * q.y);
  const float r22 = 1.0f - 2.0f * (q.x * q.x + q.y * q.y);
  const float r10 = 2.0f * (q.x * q.y + q.w * q.z);
  const float r11 = 1.0f - 2.0f * (q.x * q.x + q.z * q.z);
  const float cosX = std::sqrt(r02 * r02 + r22 * r22);
  float ex, ey, ez;
  if (cosX > 1e-4f) {
    // atan2 instead of asin keeps pitch accurate near +-90.
    ex = std::atan2(-r12, cosX);
    ey = std::atan2(r02, r22);
    ez = std::atan2(r10, r11);
  } else {
    // Gimbal lock: y and z spin about the same axis; fold it all into y.
    const float r00 = 1.0f - 2.0f * (q.y * q.y + q.z * q.z);
    const float r20 = 2.0f * (q.x * q.z - q.w * q.y);
    ex = r12 < 0.0f ? math::pi * 0.5f : -math::pi * 0.5f;
    ey = std::atan2(-r20, r00);
    ez = 0.0f;
  }
  return {wrap360(ex * math::rad2deg), wrap360(ey * math::rad2deg), wrap360(ez * math::rad2deg)};
}

void Quat::toAngleAxis(float& deg, Vec3& axis) const {
  const Quat q = normalized();
  const float s = std::sqrt(q.x * q.x + q.y * q.y + q.z * q.z);
  deg = 2.0f * std::atan2(s, q.w) * math::rad2deg;
  axis = s > 1e-7f ? Vec3{q.x / s, q.y / s, q.z / s} : Vec3::right();
}

}  // namespace vg
