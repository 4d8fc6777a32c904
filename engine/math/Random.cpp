#include "engine/math/Random.h"

#include <chrono>
#include <cmath>

namespace vg {

void Random::setSeed(uint32_t seed) {
  // Standard PCG initialisation: mix the seed in between two steps so nearby
  // seeds do not start on nearby outputs.
  state_ = 0;
  nextUInt();
  state_ += seed;
  nextUInt();
}

int Random::rangeInt(int min, int max) {
  if (max <= min) return min;
  const uint32_t span = static_cast<uint32_t>(static_cast<int64_t>(max) - min);
  // Multiply-shift with rejection of the short first interval (Lemire).
  uint64_t m = static_cast<uint64_t>(nextUInt()) * span;
  uint32_t low = static_cast<uint32_t>(m);
  if (low < span) {
    const uint32_t threshold = (0u - span) % span;
    while (low < threshold) {
      m = static_cast<uint64_t>(nextUInt()) * span;
      low = static_cast<uint32_t>(m);
    }
  }
  return static_cast<int>(static_cast<int64_t>(min) + static_cast<int64_t>(m >> 32));
}

Vec2 Random::nextInsideUnitCircle() {
  // Rejection keeps the density uniform; ~79% of draws are accepted.
  for (;;) {
    const Vec2 p{rangeFloat(-1.0f, 1.0f), rangeFloat(-1.0f, 1.0f)};
    if (p.sqrLength() <= 1.0f) return p;
  }
}

Vec3 Random::nextInsideUnitSphere() {
  for (;;) {  // ~52% accepted
    const Vec3 p{rangeFloat(-1.0f, 1.0f), rangeFloat(-1.0f, 1.0f), rangeFloat(-1.0f, 1.0f)};
    if (p.sqrLength() <= 1.0f) return p;
  }
}

Vec3 Random::nextOnUnitSphere() {
  // Uniform z with uniform longitude is uniform on the sphere (Archimedes).
  const float z = rangeFloat(-1.0f, 1.0f);
  const float phi = nextFloat() * 2.0f * math::pi;
  const float r = std::sqrt(std::fmax(0.0f, 1.0f - z * z));
  return {r * std::cos(phi), r * std::sin(phi), z};
}

Quat Random::nextRotation() {
  // Shoemake's uniform unit quaternion from three uniforms.
  const float u1 = nextFloat();
  const float a = nextFloat() * 2.0f * math::pi;
  const float b = nextFloat() * 2.0f * math::pi;
  const float s1 = std::sqrt(1.0f - u1);
  const float s2 = std::sqrt(u1);
  return Quat{s1 * std::sin(a), s1 * std::cos(a), s2 * std::sin(b), s2 * std::cos(b)}.normalized();
}

Random& Random::global() {
  static Random instance(static_cast<uint32_t>(
      static_cast<uint64_t>(std::chrono::steady_clock::now().time_since_epoch().count()) * 2654435761ull));
  return instance;
}

}  // namespace vg
