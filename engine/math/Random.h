#pragma once
// Small deterministic PRNG (PCG32: 64-bit LCG state, permuted 32-bit output).
// Instances are independent streams; the static functions use one process-wide
// generator (time-seeded at startup, not synchronized: call from the game thread).
#include <cstdint>

#include "engine/math/Quat.h"
#include "engine/math/Vec2.h"
#include "engine/math/Vec3.h"

namespace vg {

class Random {
 public:
  explicit Random(uint32_t seed = 0x9e3779b9u) { setSeed(seed); }

  void setSeed(uint32_t seed);

  uint32_t nextUInt() {
    const uint64_t old = state_;
    state_ = old * 6364136223846793005ull + kIncrement;
    const uint32_t xorshifted = static_cast<uint32_t>(((old >> 18u) ^ old) >> 27u);
    const uint32_t rot = static_cast<uint32_t>(old >> 59u);
    return (xorshifted >> rot) | (xorshifted << ((32u - rot) & 31u));
  }
  // [0, 1], both ends reachable (24 random bits over 2^24 - 1 steps).
  float nextFloat() { return static_cast<float>(nextUInt() >> 8) * (1.0f / 16777215.0f); }
  // [min, max], both ends reachable; works with min > max too.
  float rangeFloat(float min, float max) {
    const float t = nextFloat();
    return min * (1.0f - t) + max * t;  // this form hits max exactly at t == 1
  }
  // [min, max) without modulo bias; min when max <= min.
  int rangeInt(int min, int max);

  Vec2 nextInsideUnitCircle();
  Vec3 nextInsideUnitSphere();
  Vec3 nextOnUnitSphere();
  // Uniformly distributed over all rotations.
  Quat nextRotation();

  // Process-wide generator.
  static Random& global();
  static void seed(uint32_t s) { global().setSeed(s); }
  static float value() { return global().nextFloat(); }
  static float range(float min, float max) { return global().rangeFloat(min, max); }
  static int range(int min, int max) { return global().rangeInt(min, max); }
  static Vec2 insideUnitCircle() { return global().nextInsideUnitCircle(); }
  static Vec3 insideUnitSphere() { return global().nextInsideUnitSphere(); }
  static Vec3 onUnitSphere() { return global().nextOnUnitSphere(); }
  static Quat rotation() { return global().nextRotation(); }

 private:
  static constexpr uint64_t kIncrement = 1442695040888963407ull;  // any odd constant
  uint64_t state_ = 0;
};

}  // namespace vg
