/*
 * Produces smooth gradient noise in one, two or three dimensions. The constructor fills a shuffled
 * index table and random gradients; the Noise overloads then only read them, so one instance
 * returns the same value for the same input. A lookup finds the lattice cell, takes the gradient
 * contribution of each corner and blends them with an S-curve.
 */
#include "controls_camera/Perlin.h"

#include <cmath>

#include "engine/math/Random.h"

namespace Game::Character::CameraEffects {

namespace {

float sCurve(float t) { return t * t * (3.0f - 2.0f * t); }
float lerp(float t, float a, float b) { return a + t * (b - a); }

// Integer lattice cell of v and the offsets to its two corners.
void setup(float v, int& b0, int& b1, float& r0, float& r1, int bm, int n) {
  // The cast cuts toward zero, which equals rounding down only while t is not negative, so n
  // shifts inputs down to -n into that range.
  const float t = v + static_cast<float>(n);
  const int it = static_cast<int>(t);
  b0 = it & bm;
  b1 = (b0 + 1) & bm;
  r0 = t - static_cast<float>(it);
  r1 = r0 - 1.0f;
}

// Centres the draw on zero and scales it: with b = 4, a draw of 6 gives 0.5.
float randomGradientComponent(int b) { return static_cast<float>(vg::Random::range(0, b + b) - b) / b; }

}  // namespace

Perlin::Perlin() {
  for (int i = 0; i < B; ++i) {
    p[i] = i;
    g1[i] = randomGradientComponent(B);
    float len2 = 0.0f;
    // A zero vector is drawn again, as it could not be scaled to unit length below.
    do {
      for (float& c : g2[i]) c = randomGradientComponent(B);
      len2 = g2[i][0] * g2[i][0] + g2[i][1] * g2[i][1];
    } while (len2 == 0.0f);
    for (float& c : g2[i]) c /= std::sqrt(len2);
    do {
      for (float& c : g3[i]) c = randomGradientComponent(B);
      len2 = g3[i][0] * g3[i][0] + g3[i][1] * g3[i][1] + g3[i][2] * g3[i][2];
    } while (len2 == 0.0f);
    for (float& c : g3[i]) c /= std::sqrt(len2);
  }
  // Swapping entries keeps p a permutation, so no index is lost or repeated.
  for (int i = B - 1; i > 0; --i) {
    const int j = vg::Random::range(0, B);
    std::swap(p[i], p[j]);
  }
  // Repeats the tables past B so that sums of two indices need no wrapping. Ascending order
  // matters: the last two steps copy entries written by the first two.
  for (int i = 0; i < B + 2; ++i) {
    p[B + i] = p[i];
    g1[B + i] = g1[i];
    g2[B + i] = g2[i];
    g3[B + i] = g3[i];
  }
}

float Perlin::Noise(float x) const {
  int bx0, bx1;
  float rx0, rx1;
  setup(x, bx0, bx1, rx0, rx1, BM, N);
  // At a lattice point rx0 is 0 and the noise is 0. Halfway between gradients 1 and -1, both
  // products are 0.5 and so is the result.
  const float u = rx0 * g1[p[bx0]];
  const float v = rx1 * g1[p[bx1]];
  return lerp(sCurve(rx0), u, v);
}

float Perlin::Noise(float x, float y) const {
  int bx0, bx1, by0, by1;
  float rx0, rx1, ry0, ry1;
  setup(x, bx0, bx1, rx0, rx1, BM, N);
  setup(y, by0, by1, ry0, ry1, BM, N);
  const int i = p[bx0];
  const int j = p[bx1];
  // The x and y cell indices are chained through p to pick a gradient for each corner.
  const int b00 = p[i + by0], b10 = p[j + by0], b01 = p[i + by1], b11 = p[j + by1];
  const float sx = sCurve(rx0), sy = sCurve(ry0);
  auto at = [&](int b, float rx, float ry) { return rx * g2[b][0] + ry * g2[b][1]; };
  const float a = lerp(sx, at(b00, rx0, ry0), at(b10, rx1, ry0));
  const float b = lerp(sx, at(b01, rx0, ry1), at(b11, rx1, ry1));
  return lerp(sy, a, b);
}

float Perlin::Noise(float x, float y, float z) const {
  int bx0, bx1, by0, by1, bz0, bz1;
  float rx0, rx1, ry0, ry1, rz0, rz1;
  setup(x, bx0, bx1, rx0, rx1, BM, N);
  setup(y, by0, by1, ry0, ry1, BM, N);
  setup(z, bz0, bz1, rz0, rz1, BM, N);
  const int i = p[bx0];
  const int j = p[bx1];
  const int b00 = p[i + by0], b10 = p[j + by0], b01 = p[i + by1], b11 = p[j + by1];
  const float t = sCurve(rx0), sy = sCurve(ry0), sz = sCurve(rz0);
  auto at = [&](int b, float rx, float ry, float rz) { return rx * g3[b][0] + ry * g3[b][1] + rz * g3[b][2]; };
  // The z index is added to the corner hash without another lookup in p. c blends the near z face,
  // d the far one.
  float a = lerp(t, at(b00 + bz0, rx0, ry0, rz0), at(b10 + bz0, rx1, ry0, rz0));
  float b = lerp(t, at(b01 + bz0, rx0, ry1, rz0), at(b11 + bz0, rx1, ry1, rz0));
  const float c = lerp(sy, a, b);
  a = lerp(t, at(b00 + bz1, rx0, ry0, rz1), at(b10 + bz1, rx1, ry0, rz1));
  b = lerp(t, at(b01 + bz1, rx0, ry1, rz1), at(b11 + bz1, rx1, ry1, rz1));
  const float d = lerp(sy, a, b);
  return lerp(sz, c, d);
}

}  // namespace Game::Character::CameraEffects
