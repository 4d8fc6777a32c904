#pragma once
// Column-major 4x4 matrix acting on column vectors (M * v), laid out like
// OpenGL expects: m[col * 4 + row].
//
// Camera convention: world and camera space are left-handed with the camera
// looking along +z. viewMatrix() = scale(1, 1, -1) * inverse(trs(pos, rot, 1))
// flips z so points in front of the camera get negative view z, and
// perspective()/ortho() then follow the OpenGL clip convention (near -> -1,
// far -> +1 in NDC z).
#include "engine/math/Quat.h"
#include "engine/math/Vec3.h"
#include "engine/math/Vec4.h"

namespace vg {

struct Mat4 {
  float m[16] = {1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1};

  static constexpr Mat4 identity() { return {}; }
  static constexpr Mat4 zero() { return {{0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0}}; }
  static Mat4 translation(Vec3 t) {
    Mat4 r;
    r.m[12] = t.x;
    r.m[13] = t.y;
    r.m[14] = t.z;
    return r;
  }
  static Mat4 rotation(Quat q);
  static Mat4 scale(Vec3 s) {
    Mat4 r;
    r.m[0] = s.x;
    r.m[5] = s.y;
    r.m[10] = s.z;
    return r;
  }
  // Scale, then rotate, then translate.
  static Mat4 trs(Vec3 pos, Quat rot, Vec3 scl);
  static Mat4 perspective(float fovYDegrees, float aspect, float nearZ, float farZ);
  static Mat4 ortho(float left, float right, float bottom, float top, float nearZ, float farZ);
  // World -> view for a camera at pos with rotation rot (see top of file).
  static Mat4 viewMatrix(Vec3 pos, Quat rot);

  float& operator()(int row, int col) { return m[col * 4 + row]; }
  float operator()(int row, int col) const { return m[col * 4 + row]; }
  const float* data() const { return m; }

  Vec4 getColumn(int c) const { return {m[c * 4], m[c * 4 + 1], m[c * 4 + 2], m[c * 4 + 3]}; }
  void setColumn(int c, Vec4 v) {
    m[c * 4] = v.x;
    m[c * 4 + 1] = v.y;
    m[c * 4 + 2] = v.z;
    m[c * 4 + 3] = v.w;
  }
  Vec4 getRow(int r) const { return {m[r], m[4 + r], m[8 + r], m[12 + r]}; }
  Vec3 getPosition() const { return {m[12], m[13], m[14]}; }

  // Full transform with perspective divide (w == 0 leaves the result undivided).
  Vec3 multiplyPoint(Vec3 p) const {
    const Vec3 r = multiplyPoint3x4(p);
    const float w = m[3] * p.x + m[7] * p.y + m[11] * p.z + m[15];
    return w != 0.0f ? r / w : r;
  }
  // Affine transform: ignores the bottom row (faster for non-projective matrices).
  Vec3 multiplyPoint3x4(Vec3 p) const {
    return {m[0] * p.x + m[4] * p.y + m[8] * p.z + m[12],
            m[1] * p.x + m[5] * p.y + m[9] * p.z + m[13],
            m[2] * p.x + m[6] * p.y + m[10] * p.z + m[14]};
  }
  // Directions: no translation.
  Vec3 multiplyVector(Vec3 v) const {
    return {m[0] * v.x + m[4] * v.y + m[8] * v.z,
            m[1] * v.x + m[5] * v.y + m[9] * v.z,
            m[2] * v.x + m[6] * v.y + m[10] * v.z};
  }

  Mat4 transpose() const {
    Mat4 r;
    for (int c = 0; c < 4; ++c)
      for (int row = 0; row < 4; ++row) r.m[c * 4 + row] = m[row * 4 + c];
    return r;
  }
  float determinant() const;
  // General inverse; a singular matrix gives the zero matrix.
  Mat4 inverse() const;
};

inline Mat4 operator*(const Mat4& a, const Mat4& b) {
  Mat4 r;
  for (int c = 0; c < 4; ++c) {
    for (int row = 0; row < 4; ++row) {
      r.m[c * 4 + row] = a.m[row] * b.m[c * 4] + a.m[4 + row] * b.m[c * 4 + 1] +
                         a.m[8 + row] * b.m[c * 4 + 2] + a.m[12 + row] * b.m[c * 4 + 3];
    }
  }
  return r;
}

inline Vec4 operator*(const Mat4& a, Vec4 v) {
  return {a.m[0] * v.x + a.m[4] * v.y + a.m[8] * v.z + a.m[12] * v.w,
          a.m[1] * v.x + a.m[5] * v.y + a.m[9] * v.z + a.m[13] * v.w,
          a.m[2] * v.x + a.m[6] * v.y + a.m[10] * v.z + a.m[14] * v.w,
          a.m[3] * v.x + a.m[7] * v.y + a.m[11] * v.z + a.m[15] * v.w};
}

inline bool operator==(const Mat4& a, const Mat4& b) {
  for (int i = 0; i < 16; ++i)
    if (a.m[i] != b.m[i]) return false;
  return true;
}
inline bool operator!=(const Mat4& a, const Mat4& b) { return !(a == b); }
// Largest element difference within eps.
inline bool approxEqual(const Mat4& a, const Mat4& b, float eps = 1e-5f) {
  for (int i = 0; i < 16; ++i)
    if (std::fabs(a.m[i] - b.m[i]) > eps) return false;
  return true;
}

inline Mat4 Mat4::rotation(Quat q) {
  const float xx = q.x * q.x, yy = q.y * q.y, zz = q.z * q.z;
  const float xy = q.x * q.y, xz = q.x * q.z, yz = q.y * q.z;
  const float wx = q.w * q.x, wy = q.w * q.y, wz = q.w * q.z;
  Mat4 r;
  r.m[0] = 1.0f - 2.0f * (yy + zz);
  r.m[1] = 2.0f * (xy + wz);
  r.m[2] = 2.0f * (xz - wy);
  r.m[4] = 2.0f * (xy - wz);
  r.m[5] = 1.0f - 2.0f * (xx + zz);
  r.m[6] = 2.0f * (yz + wx);
  r.m[8] = 2.0f * (xz + wy);
  r.m[9] = 2.0f * (yz - wx);
  r.m[10] = 1.0f - 2.0f * (xx + yy);
  return r;
}

inline Mat4 Mat4::trs(Vec3 pos, Quat rot, Vec3 scl) {
  Mat4 r = rotation(rot);
  for (int i = 0; i < 3; ++i) {
    r.m[i] *= scl.x;
    r.m[4 + i] *= scl.y;
    r.m[8 + i] *= scl.z;
  }
  r.m[12] = pos.x;
  r.m[13] = pos.y;
  r.m[14] = pos.z;
  return r;
}

}  // namespace vg
