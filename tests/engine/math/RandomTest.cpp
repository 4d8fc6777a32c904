/*
 * Checks that a seed fixes the sequence, that integer ranges leave out their upper bound while
 * float ranges may reach it, and that the geometric samplers stay in bounds without favouring a
 * direction. Local generators get fixed seeds, so the statistical bounds see the same draws on
 * each run.
 */
#include <gtest/gtest.h>

#include <set>

#include "engine/math/Random.h"

namespace vg {
namespace {

TEST(RandomTest, SameSeedSameSequence) {
  Random a(42), b(42), c(43);
  bool differs = false;
  for (int i = 0; i < 100; ++i) {
    const uint32_t x = a.nextUInt();
    EXPECT_EQ(x, b.nextUInt());
    differs |= x != c.nextUInt();
  }
  EXPECT_TRUE(differs);
  a.setSeed(7);
  b.setSeed(7);
  EXPECT_EQ(a.rangeFloat(-3, 3), b.rangeFloat(-3, 3));
}

TEST(RandomTest, GlobalGeneratorReseeds) {
  Random::seed(99);
  const float first = Random::value();
  const int second = Random::range(0, 1000);
  Random::seed(99);
  EXPECT_EQ(first, Random::value());
  EXPECT_EQ(second, Random::range(0, 1000));
  Random local(99);
  EXPECT_EQ(first, local.nextFloat());
}

TEST(RandomTest, IntRangeExcludesMax) {
  Random r(1);
  std::set<int> seen;
  for (int i = 0; i < 2000; ++i) {
    const int v = r.rangeInt(-2, 3);
    ASSERT_GE(v, -2);
    ASSERT_LT(v, 3);
    seen.insert(v);
  }
  // The five values are -2, -1, 0, 1 and 2; the next two lines show that an empty or reversed
  // range returns its min.
  EXPECT_EQ(5u, seen.size());
  EXPECT_EQ(4, r.rangeInt(4, 4));
  EXPECT_EQ(4, r.rangeInt(4, -10));
  for (int i = 0; i < 100; ++i) EXPECT_EQ(0, r.rangeInt(0, 1));
  // The width here is 2^32 - 1, which overflows int, so max - min can't be computed in plain int.
  const int wide = r.rangeInt(INT32_MIN, INT32_MAX);
  EXPECT_LT(wide, INT32_MAX);
}

TEST(RandomTest, FloatRangeIsInclusiveAndReachesBothEnds) {
  Random r(5);
  float lo = 10, hi = -10;
  for (int i = 0; i < 20000; ++i) {
    const float v = r.rangeFloat(-1, 2);
    ASSERT_GE(v, -1.0f);
    ASSERT_LE(v, 2.0f);
    lo = std::fmin(lo, v);
    hi = std::fmax(hi, v);
    const float u = r.nextFloat();
    ASSERT_GE(u, 0.0f);
    ASSERT_LE(u, 1.0f);
  }
  // The margin is 1/3000 of the range's width of 3, so 20000 draws should land in it about seven
  // times at each end.
  EXPECT_LT(lo, -1.0f + 1e-3f);
  EXPECT_GT(hi, 2.0f - 1e-3f);
  EXPECT_EQ(3.0f, r.rangeFloat(3, 3));
}

TEST(RandomTest, GeometricSamples) {
  Random r(11);
  Vec3 sum{};
  for (int i = 0; i < 5000; ++i) {
    ASSERT_LE(r.nextInsideUnitSphere().sqrLength(), 1.0f);
    ASSERT_LE(r.nextInsideUnitCircle().sqrLength(), 1.0f);
    const Vec3 s = r.nextOnUnitSphere();
    ASSERT_NEAR(1.0f, s.length(), 1e-5f);
    sum += s;
    ASSERT_NEAR(1.0f, r.nextRotation().lengthSq(), 1e-5f);
  }
  // Uniform directions average out near the origin.
  EXPECT_LT((sum / 5000.0f).length(), 0.05f);
  Vec3 fsum{};
  for (int i = 0; i < 5000; ++i) fsum += r.nextRotation() * Vec3::forward();
  EXPECT_LT((fsum / 5000.0f).length(), 0.05f);
}

}  // namespace
}  // namespace vg
