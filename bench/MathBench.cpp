// Hot math paths: quaternion rotation and composition, matrix products and
// inverse, slerp and noise.
#include <benchmark/benchmark.h>

#include "engine/math/Math.h"

namespace {

// Each result is the next input, so the rotations form a dependent chain. Rotation keeps the
// vector's length, so the values stay in range.
void BM_QuatRotateVec(benchmark::State& state) {
  const vg::Quat q = vg::Quat::euler(12, 34, 56);
  vg::Vec3 v{1, 2, 3};
  for (auto _ : state) {
    v = q * v;
    benchmark::DoNotOptimize(v);
  }
}
BENCHMARK(BM_QuatRotateVec);

void BM_QuatSlerp(benchmark::State& state) {
  const vg::Quat a = vg::Quat::euler(10, 20, 30), b = vg::Quat::euler(-40, 100, 5);
  float t = 0;
  for (auto _ : state) {
    // Sweeps t in steps of 0.001 and restarts at 0 once it has passed 1, so the blend factor
    // varies between calls.
    t = t > 1 ? 0 : t + 0.001f;
    benchmark::DoNotOptimize(vg::Quat::slerp(a, b, t));
  }
}
BENCHMARK(BM_QuatSlerp);

void BM_EulerRoundTrip(benchmark::State& state) {
  vg::Vec3 e{10, 20, 30};
  for (auto _ : state) {
    e = vg::Quat::euler(e).eulerAngles();
    benchmark::DoNotOptimize(e);
  }
}
BENCHMARK(BM_EulerRoundTrip);

// Unit scale in the left matrix keeps the repeated product from growing exponentially.
void BM_Mat4Multiply(benchmark::State& state) {
  const vg::Mat4 a = vg::Mat4::trs({1, 2, 3}, vg::Quat::euler(10, 20, 30), {1, 1, 1});
  vg::Mat4 m = vg::Mat4::perspective(60, 1.5f, 0.1f, 100);
  for (auto _ : state) {
    m = a * m;
    benchmark::DoNotOptimize(m);
  }
}
BENCHMARK(BM_Mat4Multiply);

// The scale is uneven but has no zero, so the matrix is invertible without being a plain rotation
// and translation.
void BM_Mat4Inverse(benchmark::State& state) {
  const vg::Mat4 a = vg::Mat4::trs({1, 2, 3}, vg::Quat::euler(10, 20, 30), {1, 2, 3});
  for (auto _ : state) benchmark::DoNotOptimize(a.inverse());
}
BENCHMARK(BM_Mat4Inverse);

void BM_PerlinNoise(benchmark::State& state) {
  float x = 0;
  for (auto _ : state) {
    // Moves x by 0.37 and y by 0.185, so successive samples fall at different places in the noise.
    x += 0.37f;
    benchmark::DoNotOptimize(vg::math::perlinNoise(x, x * 0.5f));
  }
}
BENCHMARK(BM_PerlinNoise);

}  // namespace


