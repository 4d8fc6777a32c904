/*
 * Computes determinants and general inverses from shared 2x2 minors, and builds projection and
 * view matrices directly from their parameters. Inversion takes the minors once, uses them for the
 * determinant and then again for each entry. The view matrix skips that route because a rotation
 * and a translation can be undone in closed form. View space looks down negative z, which both
 * projections rely on.
 */
#include "engine/math/Mat4.h"

#include <cmath>

namespace vg {

namespace {

// 2x2 minors of the top two rows (s) and bottom two rows (c); the 4x4
// determinant and adjugate are sums of their products (Laplace expansion).
struct Minors {
  // Both arrays use the column pairs 01, 02, 03, 12, 13, 23, so s[i] and c[5 - i] cover
  // complementary columns.
  float s[6];
  float c[6];
};

Minors minorsOf(const Mat4& a) {
  Minors k;
  k.s[0] = a(0, 0) * a(1, 1) - a(1, 0) * a(0, 1);
  k.s[1] = a(0, 0) * a(1, 2) - a(1, 0) * a(0, 2);
  k.s[2] = a(0, 0) * a(1, 3) - a(1, 0) * a(0, 3);
  k.s[3] = a(0, 1) * a(1, 2) - a(1, 1) * a(0, 2);
  k.s[4] = a(0, 1) * a(1, 3) - a(1, 1) * a(0, 3);
  k.s[5] = a(0, 2) * a(1, 3) - a(1, 2) * a(0, 3);
  k.c[0] = a(2, 0) * a(3, 1) - a(3, 0) * a(2, 1);
  k.c[1] = a(2, 0) * a(3, 2) - a(3, 0) * a(2, 2);
  k.c[2] = a(2, 0) * a(3, 3) - a(3, 0) * a(2, 3);
  k.c[3] = a(2, 1) * a(3, 2) - a(3, 1) * a(2, 2);
  k.c[4] = a(2, 1) * a(3, 3) - a(3, 1) * a(2, 3);
  k.c[5] = a(2, 2) * a(3, 3) - a(3, 2) * a(2, 3);
  return k;
}

// Pairs 02 and 13 interleave, an odd column permutation, hence the minus on s[1] * c[4] and s[4] *
// c[1].
float detOf(const Minors& k) {
  return k.s[0] * k.c[5] - k.s[1] * k.c[4] + k.s[2] * k.c[3] + k.s[3] * k.c[2] - k.s[4] * k.c[1] +
         k.s[5] * k.c[0];
}

}  // namespace

float Mat4::determinant() const { return detOf(minorsOf(*this)); }

Mat4 Mat4::inverse() const {
  const Minors k = minorsOf(*this);
  const float det = detOf(k);
  // The finite test also stops overflowed or NaN input before the division.
  if (det == 0.0f || !std::isfinite(det)) return zero();
  const float inv = 1.0f / det;
  const float* s = k.s;
  const float* c = k.c;
  const Mat4& a = *this;
  Mat4 b;
  // Columns 0 and 1 of the result combine c with the top rows; columns 2 and 3 combine s with the
  // bottom rows.
  b(0, 0) = (a(1, 1) * c[5] - a(1, 2) * c[4] + a(1, 3) * c[3]) * inv;
  b(0, 1) = (-a(0, 1) * c[5] + a(0, 2) * c[4] - a(0, 3) * c[3]) * inv;
  b(0, 2) = (a(3, 1) * s[5] - a(3, 2) * s[4] + a(3, 3) * s[3]) * inv;
  b(0, 3) = (-a(2, 1) * s[5] + a(2, 2) * s[4] - a(2, 3) * s[3]) * inv;
  b(1, 0) = (-a(1, 0) * c[5] + a(1, 2) * c[2] - a(1, 3) * c[1]) * inv;
  b(1, 1) = (a(0, 0) * c[5] - a(0, 2) * c[2] + a(0, 3) * c[1]) * inv;
  b(1, 2) = (-a(3, 0) * s[5] + a(3, 2) * s[2] - a(3, 3) * s[1]) * inv;
  b(1, 3) = (a(2, 0) * s[5] - a(2, 2) * s[2] + a(2, 3) * s[1]) * inv;
  b(2, 0) = (a(1, 0) * c[4] - a(1, 1) * c[2] + a(1, 3) * c[0]) * inv;
  b(2, 1) = (-a(0, 0) * c[4] + a(0, 1) * c[2] - a(0, 3) * c[0]) * inv;
  b(2, 2) = (a(3, 0) * s[4] - a(3, 1) * s[2] + a(3, 3) * s[0]) * inv;
  b(2, 3) = (-a(2, 0) * s[4] + a(2, 1) * s[2] - a(2, 3) * s[0]) * inv;
  b(3, 0) = (-a(1, 0) * c[3] + a(1, 1) * c[1] - a(1, 2) * c[0]) * inv;
  b(3, 1) = (a(0, 0) * c[3] - a(0, 1) * c[1] + a(0, 2) * c[0]) * inv;
  b(3, 2) = (-a(3, 0) * s[3] + a(3, 1) * s[1] - a(3, 2) * s[0]) * inv;
  b(3, 3) = (a(2, 0) * s[3] - a(2, 1) * s[1] + a(2, 2) * s[0]) * inv;
  return b;
}

Mat4 Mat4::perspective(float fovYDegrees, float aspect, float nearZ, float farZ) {
  // Cotangent of the half angle: 90 degrees gives 1.
  const float f = 1.0f / std::tan(fovYDegrees * math::deg2rad * 0.5f);
  Mat4 r = zero();
  r(0, 0) = f / aspect;
  r(1, 1) = f;
  // With near 1 and far 3 these terms are -2 and -3: view z -1 gives -1 / 1 = -1, and view z -3
  // gives 3 / 3 = 1.
  r(2, 2) = (farZ + nearZ) / (nearZ - farZ);
  r(2, 3) = 2.0f * farZ * nearZ / (nearZ - farZ);
  // Makes clip w equal to -z, positive in front of the camera.
  r(3, 2) = -1.0f;
  return r;
}

Mat4 Mat4::ortho(float left, float right, float bottom, float top, float nearZ, float farZ) {
  // Starts from identity so w stays 1; each pair of bounds must differ.
  Mat4 r;
  r(0, 0) = 2.0f / (right - left);
  r(1, 1) = 2.0f / (top - bottom);
  r(2, 2) = -2.0f / (farZ - nearZ);
  r(0, 3) = -(right + left) / (right - left);
  r(1, 3) = -(top + bottom) / (top - bottom);
  r(2, 3) = -(farZ + nearZ) / (farZ - nearZ);
  return r;
}

Mat4 Mat4::viewMatrix(Vec3 pos, Quat rot) {
  // Rigid inverse (R^T, -R^T * pos) is exact where the general inverse is not.
  const Quat inv = rot.normalized().inverse();
  Mat4 r = rotation(inv);
  const Vec3 t = inv * -pos;
  // Must precede the row flip, which also negates m[14]: an unrotated camera at z -10 stores 10,
  // then -10, placing the world origin in front.
  r.m[12] = t.x;
  r.m[13] = t.y;
  r.m[14] = t.z;
  // scale(1, 1, -1) * ...: negate the z row.
  for (int c = 0; c < 4; ++c) r(2, c) = -r(2, c);
  return r;
}

}  // namespace vg
