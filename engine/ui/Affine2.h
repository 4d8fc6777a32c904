#pragma once
// 2D affine map (rotation, scale, translation) for UI geometry:
// p' = (a*x + c*y + tx, b*x + d*y + ty).
#include <cmath>

#include "engine/math/Vec2.h"

namespace vg {

struct Affine2 {
  float a = 1, b = 0, c = 0, d = 1, tx = 0, ty = 0;

  static Affine2 translation(Vec2 t) { return {1, 0, 0, 1, t.x, t.y}; }
  // Translate, then rotate counter-clockwise by degrees, then scale: the
  // order a rect transform applies its pose in.
  static Affine2 trs(Vec2 t, float degrees, Vec2 s) {
    const float r = degrees * 0.017453292519943295f;
    const float cs = std::cos(r), sn = std::sin(r);
    return {cs * s.x, sn * s.x, -sn * s.y, cs * s.y, t.x, t.y};
  }
  Vec2 apply(Vec2 p) const { return {a * p.x + c * p.y + tx, b * p.x + d * p.y + ty}; }
  Vec2 applyVector(Vec2 v) const { return {a * v.x + c * v.y, b * v.x + d * v.y}; }
  Affine2 operator*(const Affine2& o) const {
    return {a * o.a + c * o.b, b * o.a + d * o.b,        a * o.c + c * o.d,
            b * o.c + d * o.d, a * o.tx + c * o.ty + tx, b * o.tx + d * o.ty + ty};
  }
  // A degenerate map (zero scale) inverts to one that sends everything far away.
  Affine2 inverse() const {
    const float det = a * d - b * c;
    if (std::fabs(det) < 1e-12f) return {0, 0, 0, 0, 1e30f, 1e30f};
    const float k = 1.0f / det;
    return {d * k, -b * k, -c * k, a * k, (c * ty - d * tx) * k, (b * tx - a * ty) * k};
  }
  bool axisAligned() const { return b == 0 && c == 0; }
};

}  // namespace vg
