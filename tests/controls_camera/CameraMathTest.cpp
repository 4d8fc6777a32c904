/*
 * Checks the pure number helpers in Math and Interpolation: angles, ranges, plane intersection,
 * easing, splines and limited steps. Nothing here needs a world or frames; each test passes values
 * in and compares the result with one worked out by hand. Angles are in radians, with yaw measured
 * from +z towards +x and pitch upwards.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "controls_camera/Interpolation.h"
#include "controls_camera/Math.h"
#include "engine/math/Geometry.h"
#include "engine/math/Mathf.h"

using Game::Character::Utils::Interpolation;
using Game::Character::Utils::Math;

TEST(CameraMath, SphericalAndCartesianAreInverseForUnitVectors) {
  const vg::Vec3 dirs[] = {{0, 0, 1},
                           {1, 0, 0},
                           {0, 0, -1},
                           {-0.6f, 0.0f, 0.8f},
                           {0.3f, 0.5f, -0.8f},
                           {-0.2f, -0.9f, 0.3f},
                           {0.01f, 0.999f, 0.0f}};
  for (vg::Vec3 d : dirs) {
    // The angles carry no length, so only a unit vector can come back unchanged. The list includes
    // a direction almost straight up, where yaw is hardest to recover.
    d = d.normalized();
    float yaw = 0, pitch = 0;
    Math::ToSpherical(d, yaw, pitch);
    vg::Vec3 back;
    Math::ToCartesian(yaw, pitch, back);
    EXPECT_TRUE(vg::approxEqual(back, d, 1e-5f)) << d.x << "," << d.y << "," << d.z;
  }
}

TEST(CameraMath, SphericalAnglesFollowTheCameraConvention) {
  // Yaw starts at 1 so that the expected 0 proves it was written, even when the direction has no
  // heading.
  float yaw = 1, pitch = 0;
  Math::ToSpherical({0, 1, 0}, yaw, pitch);  // straight up: atan2(0, 0)
  EXPECT_FLOAT_EQ(yaw, 0.0f);
  EXPECT_FLOAT_EQ(pitch, vg::math::pi / 2);
  Math::ToSpherical({1, 0, 0}, yaw, pitch);  // +x is a quarter turn from +z
  EXPECT_FLOAT_EQ(yaw, vg::math::pi / 2);
  EXPECT_FLOAT_EQ(pitch, 0.0f);
}

TEST(CameraMath, VectorXZFlattensAndNormalises) {
  EXPECT_TRUE(vg::approxEqual(Math::VectorXZ({3, 7, 4}), {0.6f, 0, 0.8f}));
  // A vertical vector has nothing left once flattened and gives zero instead of a division by
  // zero.
  EXPECT_TRUE(vg::approxEqual(Math::VectorXZ({0, 5, 0}), {}));
}

TEST(CameraMath, RangeHelpers) {
  struct Case {
    float a, min, max, normalized;
  } cases[] = {{5, 0, 10, 0.5f}, {-3, 0, 10, 0}, {12, 0, 10, 1}, {3, 4, 4, 1}, {3, 5, 2, 1}};
  // Values outside the range are clamped to 0 or 1. An empty range (4 to 4) or a reversed one (5
  // to 2) gives 1.
  for (const Case& c : cases)
    EXPECT_FLOAT_EQ(Math::NormalizeValueInRange(c.a, c.min, c.max), c.normalized);
  // The fraction is clamped as well: 1.5 counts as 1 and gives 4, while 0.25 gives 2 + 0.25 * 2 =
  // 2.5.
  EXPECT_FLOAT_EQ(Math::DeNormalizeValueInRange(1.5f, 2, 4), 4);
  EXPECT_FLOAT_EQ(Math::DeNormalizeValueInRange(0.25f, 2, 4), 2.5f);
  EXPECT_TRUE(Math::IsInRange(4, 4, 5));
  EXPECT_FALSE(Math::IsInRange(5.01f, 4, 5));
}

TEST(CameraMath, ToPIRangeWrapsOnce) {
  const float pi = vg::math::pi;
  struct Case {
    // At most one full turn is added or removed, so 5 pi becomes 3 pi and is still out of range.
    float in, out;
  } cases[] = {{0.5f, 0.5f}, {pi + 0.5f, -pi + 0.5f}, {-pi - 0.5f, pi - 0.5f}, {5 * pi, 3 * pi}};
  for (const Case& c : cases) {
    float a = c.in;
    Math::ToPIRange(a);
    EXPECT_NEAR(a, c.out, 1e-5f) << c.in;
  }
}

TEST(CameraMath, ConvergeToValueNeverOvershoots) {
  // The change is capped at 0.5 * 4 = 2. In the next two lines the gap of 1 is below the cap of 4
  // and is used whole, with its sign.
  EXPECT_FLOAT_EQ(Math::ConvergeToValue(10, 0, 0.5f, 4), 2);
  EXPECT_FLOAT_EQ(Math::ConvergeToValue(1, 0, 1, 4), 1);
  EXPECT_FLOAT_EQ(Math::ConvergeToValue(-1, 0, 1, 4), -1);
  EXPECT_FLOAT_EQ(Math::ConvergeToValue(-10, 0, 1, 4), -4);
}

TEST(CameraMath, ThreePlanesMeetInOnePoint) {
  const vg::Plane x(vg::Vec3{1, 0, 0}, vg::Vec3{2, 0, 0});
  const vg::Plane y(vg::Vec3{0, 1, 0}, vg::Vec3{0, -3, 0});
  // A normal and a point define each plane: x = 2, y = -3 and x + z = 5, which leaves z = 3. Using
  // x twice gives no single point, so the call returns false.
  const vg::Plane z(vg::Vec3{1, 0, 1}, vg::Vec3{0, 0, 5});
  vg::Vec3 p;
  ASSERT_TRUE(Math::Intersection3Planes(x, y, z, p));
  EXPECT_TRUE(vg::approxEqual(p, {2, -3, 3}, 1e-4f));
  EXPECT_FALSE(Math::Intersection3Planes(x, x, z, p));
}

TEST(CameraMath, EasingWeights) {
  EXPECT_FLOAT_EQ(Interpolation::LerpS2(0.0f, 1.0f, 0.5f), 0.625f);
  // 0.15625 is 3t² - 2t³ at t = 0.25.
  EXPECT_FLOAT_EQ(Interpolation::LerpS(0.0f, 1.0f, 0.25f), 0.15625f);
  // LerpS3 gives a at t = 1 and b at t = 0: callers pass 1 - progress.
  EXPECT_FLOAT_EQ(Interpolation::LerpS3(2.0f, 7.0f, 1.0f), 2.0f);
  EXPECT_FLOAT_EQ(Interpolation::LerpS3(2.0f, 7.0f, 0.0f), 7.0f);
  EXPECT_FLOAT_EQ(Interpolation::Lerp(0.0f, 10.0f, 1.5f), 15.0f);  // unclamped
  EXPECT_NEAR(Interpolation::LerpExpN(0.0f, 1.0f, 0.5f, 2.0f), 0.25f, 1e-6f);
  const vg::Vec3 v = Interpolation::LerpS2(vg::Vec3{0, 0, 0}, vg::Vec3{2, 4, -8}, 0.5f);
  EXPECT_TRUE(vg::approxEqual(v, {1.25f, 2.5f, -5.0f}));
}

TEST(CameraMath, SplinesPassThroughTheInnerPoints) {
  EXPECT_FLOAT_EQ(Interpolation::CatmullRom(0, 1, 3, 4, 0), 1);
  EXPECT_FLOAT_EQ(Interpolation::CatmullRom(0, 1, 3, 4, 1), 3);
  EXPECT_FLOAT_EQ(Interpolation::Cubic(0, 1, 3, 4, 0), 1);
  EXPECT_FLOAT_EQ(Interpolation::Cubic(0, 1, 3, 4, 1), 3);
  // The arguments are time, start, change and duration, so the end value is 2 + 10 = 12 and half
  // the time gives 7.
  EXPECT_FLOAT_EQ(Interpolation::EaseInOutCubic(0, 2, 10, 4), 2);
  EXPECT_FLOAT_EQ(Interpolation::EaseInOutCubic(2, 2, 10, 4), 7);
  EXPECT_FLOAT_EQ(Interpolation::EaseInOutCubic(4, 2, 10, 4), 12);
}

TEST(CameraMath, InterpolateTowardsLimitsTheStepBySpeed) {
  // Speed 2 over 0.5 s allows a step of 1 in either direction; a target only 0.25 away is reached
  // exactly.
  EXPECT_FLOAT_EQ(Interpolation::InterpolateTowards(0, 10, 2, 0.5f), 1);
  EXPECT_FLOAT_EQ(Interpolation::InterpolateTowards(0, -10, 2, 0.5f), -1);
  EXPECT_FLOAT_EQ(Interpolation::InterpolateTowards(0, 0.25f, 2, 0.5f), 0.25f);
}
