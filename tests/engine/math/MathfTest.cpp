/*
 * Checks scalar helpers and color arithmetic, mostly at the inputs where they tend to go wrong:
 * negative values, wraparound, equal bounds, exact halves and a zero time step. The smoothing
 * tests run many steps in a loop, passing the same velocity variable back in each time, since that
 * variable is the only memory the smoothing has between calls.
 */
#include <gtest/gtest.h>

#include "engine/math/Color.h"
#include "engine/math/Mathf.h"

namespace vg {
namespace {

TEST(MathfTest, WrappingHelpers) {
  struct Case {
    const char* what;
    float got;
    float expected;
  };
  // The calls run while the table is being built, and the loop only compares. A few rows worked
  // out: repeat(-1, 3) wraps up to 2, and pingPong(4, 3) has turned back by 1 and gives 2.
  // lerpAngle from 350 to 10 goes 20 degrees forward, so halfway is 360, which is not wrapped to
  // 0. smoothStep at 0.25 is 3 * 0.0625 - 2 * 0.015625 = 0.15625.
  const Case cases[] = {
      {"repeat positive", math::repeat(7.5f, 3), 1.5f},
      {"repeat negative", math::repeat(-1, 3), 2},
      {"repeat exact multiple", math::repeat(-6, 3), 0},
      {"pingPong rising", math::pingPong(1, 3), 1},
      {"pingPong falling", math::pingPong(4, 3), 2},
      {"pingPong negative", math::pingPong(-1, 3), 1},
      {"deltaAngle wraps forward", math::deltaAngle(350, 10), 20},
      {"deltaAngle wraps back", math::deltaAngle(10, 350), -20},
      {"deltaAngle large", math::deltaAngle(0, 720 + 90), 90},
      {"deltaAngle half turn", math::deltaAngle(0, 180), 180},
      {"lerpAngle short way", math::lerpAngle(350, 10, 0.5f), 360},
      {"moveTowardsAngle across 0", math::moveTowardsAngle(350, 10, 5), 355},
      {"moveTowardsAngle arrives", math::moveTowardsAngle(350, 10, 30), 10},
      {"inverseLerp a == b", math::inverseLerp(2, 2, 5), 0},
      {"inverseLerp mid", math::inverseLerp(2, 4, 3), 0.5f},
      {"inverseLerp clamps", math::inverseLerp(2, 4, 9), 1},
      {"inverseLerp reversed", math::inverseLerp(4, 2, 3.5f), 0.25f},
      {"lerp clamps", math::lerp(1, 3, 1.5f), 3},
      {"lerpUnclamped extrapolates", math::lerpUnclamped(1, 3, 1.5f), 4},
      {"moveTowards steps", math::moveTowards(0, 10, 3), 3},
      {"moveTowards no overshoot", math::moveTowards(9, 10, 3), 10},
      {"moveTowards downward", math::moveTowards(0, -10, 4), -4},
      {"sign zero", math::sign(0), 1},
      {"sign negative zero", math::sign(-0.0f), 1},
      {"sign negative", math::sign(-3), -1},
      {"smoothStep mid", math::smoothStep(0, 10, 0.5f), 5},
      {"smoothStep ease", math::smoothStep(0, 1, 0.25f), 0.15625f},
      {"clamp01 low", math::clamp01(-2), 0},
  };
  for (const Case& c : cases) EXPECT_NEAR(c.expected, c.got, 1e-5f) << c.what;
}

TEST(MathfTest, RoundsHalvesToEven) {
  // Halves go to the even neighbour, so 2.5 gives 2 while 3.5 gives 4. std::round would move them
  // away from zero and fail the 0.5 and 2.5 rows. The values just beside 2.5 show that only exact
  // halves are treated this way.
  const std::pair<float, int> cases[] = {{0.5f, 0},  {1.5f, 2},  {2.5f, 2},   {3.5f, 4},   {-0.5f, 0},
                                         {-1.5f, -2}, {-2.5f, -2}, {2.4999f, 2}, {2.5001f, 3}, {-2.6f, -3},
                                         {7, 7},     {-7, -7}};
  for (auto [in, want] : cases) {
    EXPECT_EQ(want, math::roundToInt(in)) << in;
    EXPECT_EQ(static_cast<float>(want), math::round(in)) << in;
  }
  EXPECT_EQ(-3, math::floorToInt(-2.5f));
  EXPECT_EQ(-2, math::ceilToInt(-2.5f));
}

TEST(MathfTest, SmoothDampConvergesWithoutOvershoot) {
  for (float target : {10.0f, -10.0f}) {
    float x = 0, v = 0;
    // 300 steps of 1/60 are 5 seconds, many times the smoothing time of 0.3, so the value has time
    // to settle.
    for (int i = 0; i < 300; ++i) {
      x = math::smoothDamp(x, target, v, 0.3f, 1.0f / 60.0f);
      EXPECT_LE(std::fabs(x), std::fabs(target) + 1e-5f) << "overshoot at step " << i;
    }
    EXPECT_NEAR(target, x, 1e-3f);
  }
  // Fast incoming velocity would carry the spring past the target.
  float v = 100;
  // The result is clamped to exactly the target and the velocity is reset to 0. If it stayed, the
  // next call would carry on past the target.
  EXPECT_EQ(1.0f, math::smoothDamp(0, 1, v, 0.3f, 0.1f));
  EXPECT_EQ(0.0f, v);
}

TEST(MathfTest, SmoothDampHonoursMaxSpeedAndZeroDt) {
  float x = 0, v = 0;
  for (int i = 0; i < 10; ++i) {
    const float prev = x;
    x = math::smoothDamp(x, 1000, v, 0.5f, 2.0f, 0.1f);
    // With a maximum speed of 2 and a step of 0.1, one call may move at most 0.2, however far away
    // the target is.
    EXPECT_LE(x - prev, 2.0f * 0.1f + 1e-4f);
  }
  float v2 = 0;
  // With no time passed the value has to stay where it is, and a velocity computed by dividing by
  // that time would be NaN and fail the check below.
  EXPECT_EQ(5.0f, math::smoothDamp(5, 5, v2, 0.2f, 0));
  EXPECT_EQ(0.0f, v2);
  EXPECT_EQ(3.0f, math::smoothDamp(3, 8, v2, 0.2f, 0));
}

TEST(MathfTest, SmoothDampAngleTakesShortWay) {
  float a = 350, v = 0;
  for (int i = 0; i < 300; ++i) a = math::smoothDampAngle(a, 10, v, 0.2f, 1.0f / 60.0f);
  EXPECT_NEAR(370.0f, a, 1e-2f);  // went up through 360, not down through 180
}

TEST(MathfTest, Approximately) {
  EXPECT_TRUE(math::approximately(1.0f, 1.0f + 1e-7f));
  // The tolerance grows with the size of the numbers: a difference of 0.5 is fine at a million,
  // while 0.001 is too much at 1. Near zero a small fixed tolerance takes over.
  EXPECT_TRUE(math::approximately(1e6f, 1e6f + 0.5f));
  EXPECT_FALSE(math::approximately(1.0f, 1.001f));
  EXPECT_TRUE(math::approximately(0.0f, 1e-7f));
  EXPECT_FALSE(math::approximately(0.0f, 1e-4f));
}

TEST(MathfTest, PowersOfTwo) {
  EXPECT_EQ(1u, math::nextPowerOfTwo(0));
  EXPECT_EQ(64u, math::nextPowerOfTwo(64));
  EXPECT_EQ(128u, math::nextPowerOfTwo(65));
  EXPECT_FALSE(math::isPowerOfTwo(0));
  EXPECT_TRUE(math::isPowerOfTwo(1024));
}

TEST(MathfTest, GammaRoundTrip) {
  // 0.002 lies in the short linear part of the sRGB curve near black, the larger values in its
  // power part.
  for (float c : {0.0f, 0.002f, 0.2f, 0.5f, 1.0f}) EXPECT_NEAR(c, math::linearToGamma(math::gammaToLinear(c)), 1e-5f);
  // Tells the real sRGB curve from a plain power of 2.2, which would give about 0.2176.
  EXPECT_NEAR(0.2140f, math::gammaToLinear(0.5f), 1e-4f);
}

TEST(MathfTest, PerlinNoiseIsSmoothDeterministicAndInRange) {
  EXPECT_FLOAT_EQ(0.5f, math::perlinNoise(3, -7));  // lattice points are zero crossings
  // Start at the opposite ends of the range, so the samples pull them apart.
  float lo = 1, hi = 0;
  for (int i = 0; i < 4000; ++i) {
    // x runs from -300 to about 392, which covers negative coordinates as well.
    const float x = i * 0.173f - 300, y = i * 0.091f + 12;
    const float n = math::perlinNoise(x, y);
    EXPECT_EQ(n, math::perlinNoise(x, y));
    ASSERT_GE(n, 0.0f);
    ASSERT_LE(n, 1.0f);
    EXPECT_LT(std::fabs(math::perlinNoise(x + 1e-3f, y) - n), 0.01f);
    lo = std::fmin(lo, n);
    hi = std::fmax(hi, n);
  }
  // Without these two checks a function that always returned 0.5 would pass.
  EXPECT_LT(lo, 0.25f);
  EXPECT_GT(hi, 0.75f);
}

TEST(ColorTest, ConvertsTo8BitWithRoundingAndClamping) {
  // Channels are clamped before scaling, so -1 gives 0 and 2 gives 255. Then 0.5 * 255 = 127.5
  // rounds up to 128.
  EXPECT_TRUE((Color32{255, 0, 128, 255}) == (Color{1, -1, 0.5f, 2}).toColor32());
  EXPECT_TRUE((Color32{0, 0, 0, 0}) == Color::clear().toColor32());
  const Color32 c{12, 200, 77, 3};
  EXPECT_TRUE(c == Color::fromColor32(c).toColor32());
  EXPECT_EQ(1.0f, Color{}.a);
}

TEST(ColorTest, LerpAndArithmetic) {
  EXPECT_TRUE(Color::gray() == lerp(Color::black(), Color::white(), 0.5f));
  EXPECT_TRUE(Color::white() == lerp(Color::black(), Color::white(), 3));
  EXPECT_TRUE((Color{0.5f, 0, 0, 1}) == Color::red() * Color::gray());
  // Multiplying by a number scales alpha too, unlike the product with gray above, whose alpha is
  // 1.
  EXPECT_TRUE((Color{0.5f, 0, 0, 0.5f}) == Color::red() * 0.5f);
  // Alpha takes part in sums: 1 + 1 - 1 = 1. Without subtracting black it would be 2 and differ
  // from yellow.
  EXPECT_TRUE(Color::yellow() == Color::red() + Color::green() - Color::black());
}

}  // namespace
}  // namespace vg
