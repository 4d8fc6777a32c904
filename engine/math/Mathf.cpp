#include "engine/math/Mathf.h"

namespace vg::math {

namespace {

// Integer hash of a lattice corner; avoids a permutation table and does not
// repeat with a short period.
uint32_t hashCorner(uint32_t ix, uint32_t iy) {
  uint32_t h = ix * 0x8da6b343u ^ iy * 0xd8163841u;
  h ^= h >> 16;
  h *= 0x7feb352du;
  h ^= h >> 15;
  h *= 0x846ca68bu;
  h ^= h >> 16;
  return h;
}

// Dot of (dx, dy) with one of eight unit gradients picked by the hash.
float gradient(uint32_t h, float dx, float dy) {
  constexpr float d = 0.70710678f;
  static constexpr float gx[8] = {1, -1, 0, 0, d, -d, d, -d};
  static constexpr float gy[8] = {0, 0, 1, -1, d, d, -d, -d};
  const uint32_t i = h & 7u;
  return gx[i] * dx + gy[i] * dy;
}

float fade(float t) { return t * t * t * (t * (t * 6.0f - 15.0f) + 10.0f); }

}  // namespace

float perlinNoise(float x, float y) {
  const float fx = std::floor(x);
  const float fy = std::floor(y);
  // Through int64 so large coordinates wrap instead of overflowing.
  const uint32_t ix = static_cast<uint32_t>(static_cast<int64_t>(fx));
  const uint32_t iy = static_cast<uint32_t>(static_cast<int64_t>(fy));
  const float dx = x - fx;
  const float dy = y - fy;
  const float n00 = gradient(hashCorner(ix, iy), dx, dy);
  const float n10 = gradient(hashCorner(ix + 1, iy), dx - 1.0f, dy);
  const float n01 = gradient(hashCorner(ix, iy + 1), dx, dy - 1.0f);
  const float n11 = gradient(hashCorner(ix + 1, iy + 1), dx - 1.0f, dy - 1.0f);
  const float u = fade(dx);
  const float v = fade(dy);
  const float n = lerpUnclamped(lerpUnclamped(n00, n10, u), lerpUnclamped(n01, n11, u), v);
  // Unit gradients keep |n| <= sqrt(1/2); stretch that to 0..1.
  return clamp01(0.5f + n * 0.70710678f);
}

}  // namespace vg::math
