/*
 * Holds colours as floats for arithmetic and as bytes for compact storage. The float operators
 * work on all four channels, alpha included, and don't clamp, so results may leave 0..1 until
 * toColor32() brings them back. Neither conversion applies a gamma curve; they only scale by 255.
 */
#pragma once
// Linear-float RGBA colour and its packed 8-bit form.
#include <cstdint>

#include "engine/math/Mathf.h"

namespace vg {

struct Color32 {
  uint8_t r = 0;
  uint8_t g = 0;
  uint8_t b = 0;
  uint8_t a = 255;
};

inline bool operator==(Color32 p, Color32 q) { return p.r == q.r && p.g == q.g && p.b == q.b && p.a == q.a; }
inline bool operator!=(Color32 p, Color32 q) { return !(p == q); }

struct Color {
  float r = 0.0f;
  float g = 0.0f;
  float b = 0.0f;
  float a = 1.0f;

  static constexpr Color white() { return {1, 1, 1, 1}; }
  static constexpr Color black() { return {0, 0, 0, 1}; }
  static constexpr Color red() { return {1, 0, 0, 1}; }
  static constexpr Color green() { return {0, 1, 0, 1}; }
  static constexpr Color blue() { return {0, 0, 1, 1}; }
  static constexpr Color yellow() { return {1, 1, 0, 1}; }
  static constexpr Color gray() { return {0.5f, 0.5f, 0.5f, 1}; }
  static constexpr Color clear() { return {0, 0, 0, 0}; }

  // Channels clamped to 0..1 (NaN -> 0) and rounded to the nearest step.
  Color32 toColor32() const {
    auto q = [](float c) {
      // The comparison order matters: NaN fails c > 0 and becomes 0. Clamping must come before the
      // cast, since converting an out-of-range float to uint8_t is undefined.
      c = c > 0.0f ? (c < 1.0f ? c : 1.0f) : 0.0f;
      // Adding 0.5 turns truncation into rounding: 0.5 gives 127.5 + 0.5 = 128, and 1.0 gives
      // 255.5, cut to 255.
      return static_cast<uint8_t>(c * 255.0f + 0.5f);
    };
    return {q(r), q(g), q(b), q(a)};
  }
  static Color fromColor32(Color32 c) {
    constexpr float k = 1.0f / 255.0f;
    return {c.r * k, c.g * k, c.b * k, c.a * k};
  }
};

inline Color operator+(Color p, Color q) { return {p.r + q.r, p.g + q.g, p.b + q.b, p.a + q.a}; }
inline Color operator-(Color p, Color q) { return {p.r - q.r, p.g - q.g, p.b - q.b, p.a - q.a}; }
// Componentwise (tinting).
inline Color operator*(Color p, Color q) { return {p.r * q.r, p.g * q.g, p.b * q.b, p.a * q.a}; }
inline Color operator*(Color p, float s) { return {p.r * s, p.g * s, p.b * s, p.a * s}; }
inline Color operator*(float s, Color p) { return p * s; }
// Exact comparison, so colours that differ only by rounding are unequal.
inline bool operator==(Color p, Color q) { return p.r == q.r && p.g == q.g && p.b == q.b && p.a == q.a; }
inline bool operator!=(Color p, Color q) { return !(p == q); }

// A t outside 0..1 extrapolates: from 0.2 to 0.6 with t = 1.5 gives 0.8.
inline Color lerpUnclamped(Color p, Color q, float t) { return p + (q - p) * t; }
inline Color lerp(Color p, Color q, float t) { return lerpUnclamped(p, q, math::clamp01(t)); }

}  // namespace vg
