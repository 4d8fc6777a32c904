/*
 * Pins down the conventions of the vector types: handedness, the sign of angles, clamping, and
 * what comes back for zero or tiny input. Results that should be exact, such as a clamped end
 * point or a zero vector, are compared with EXPECT_EQ, and rounded ones go through a tolerance.
 */
#include <gtest/gtest.h>

#include "engine/math/Vec4.h"

namespace vg {
namespace {

void expectVec(Vec3 expected, Vec3 actual, float eps = 1e-5f) {
  EXPECT_TRUE(approxEqual(expected, actual, eps))
      << "expected (" << expected.x << ", " << expected.y << ", " << expected.z << ") got (" << actual.x
      << ", " << actual.y << ", " << actual.z << ")";
}

TEST(VecTest, CrossFollowsLeftHandedAxes) {
  EXPECT_EQ(Vec3::forward(), cross(Vec3::right(), Vec3::up()));
  EXPECT_EQ(Vec3::right(), cross(Vec3::up(), Vec3::forward()));
  EXPECT_EQ(Vec3::up(), cross(Vec3::forward(), Vec3::right()));
  // In 2D the cross product is a scalar, 1 * 1 - 0 * 0 = 1, positive for a counterclockwise turn.
  EXPECT_EQ(1.0f, cross(Vec2::right(), Vec2::up()));
}

TEST(VecTest, NormalizeTinyVectorsToZero) {
  // Lengths up to 5e-6 give zero here, while the last check's vector, about 2.2e-4 long, must
  // still come out with unit length.
  EXPECT_EQ(Vec3::zero(), (Vec3{1e-6f, 0, 0}).normalized());
  EXPECT_EQ(Vec2::zero(), (Vec2{0, 5e-6f}).normalized());
  EXPECT_EQ(Vec4::zero(), (Vec4{0, 0, 0, 1e-6f}).normalized());
  Vec3 v{3, 0, 4};
  v.normalize();
  expectVec({0.6f, 0, 0.8f}, v);
  EXPECT_NEAR(1.0f, (Vec3{1e-4f, 2e-4f, 0}).normalized().length(), 1e-5f);
}

TEST(VecTest, Angles) {
  EXPECT_NEAR(90.0f, angle(Vec3::forward(), Vec3::right()), 1e-4f);
  EXPECT_NEAR(180.0f, angle(Vec3::forward(), Vec3::back()), 1e-4f);
  // The cosine of 0.01 degrees is about 1 - 1.5e-8, which rounds to 1 in a float. An angle taken
  // from acos of the dot product would come out as 0 and miss this tolerance.
  EXPECT_NEAR(0.01f, angle(Vec3::forward(), Vec3{std::tan(0.01f * math::deg2rad), 0, 1}), 1e-4f);
  EXPECT_EQ(0.0f, angle(Vec3::zero(), Vec3::up()));
  // Positive about up when turning forward toward right (matches positive yaw).
  EXPECT_NEAR(90.0f, signedAngle(Vec3::forward(), Vec3::right(), Vec3::up()), 1e-4f);
  EXPECT_NEAR(-90.0f, signedAngle(Vec3::forward(), Vec3::left(), Vec3::up()), 1e-4f);
  EXPECT_NEAR(90.0f, signedAngle(Vec2::right(), Vec2::up()), 1e-4f);
  EXPECT_NEAR(-45.0f, signedAngle(Vec2::right(), Vec2{1, -1}), 1e-4f);
  EXPECT_NEAR(135.0f, angleOf(Vec2{-1, 1}), 1e-4f);
  EXPECT_EQ((Vec2{-2, 1}), perpendicular(Vec2{1, 2}));
}

TEST(VecTest, ProjectionAndReflection) {
  const Vec3 v{3, 4, 5};
  // The length of the axis must cancel out: 40 / 100 * 10 = 4.
  expectVec({0, 4, 0}, project(v, Vec3{0, 10, 0}));
  expectVec({3, 0, 5}, projectOnPlane(v, Vec3::up()));
  EXPECT_EQ(Vec3::zero(), project(v, Vec3::zero()));
  expectVec({1, 1, 0}, reflect(Vec3{1, -1, 0}, Vec3::up()));
}

TEST(VecTest, MoveTowardsAndClampMagnitudeDoNotOvershoot) {
  expectVec({0, 0, 2}, moveTowards(Vec3::zero(), Vec3{0, 0, 10}, 2));
  // Only 1 is left and the step is 2, so the result must be the target itself, hence the exact
  // comparison.
  EXPECT_EQ((Vec3{0, 0, 10}), moveTowards(Vec3{0, 0, 9}, Vec3{0, 0, 10}, 2));
  expectVec({0, 3, 0}, clampMagnitude(Vec3{0, 7, 0}, 3));
  EXPECT_EQ((Vec3{0, 2, 0}), clampMagnitude(Vec3{0, 2, 0}, 3));
  // The step is half of the distance sqrt(2), so it ends at the midpoint.
  expectVec({0.5f, 0.5f, 0}, toVec3(moveTowards(Vec2::zero(), Vec2::one(), std::sqrt(0.5f))));
}

TEST(VecTest, LerpClampsUnlessUnclamped) {
  EXPECT_EQ((Vec3{2, 2, 2}), lerp(Vec3::zero(), Vec3{2, 2, 2}, 5));
  EXPECT_EQ((Vec3{4, 4, 4}), lerpUnclamped(Vec3::zero(), Vec3{2, 2, 2}, 2));
  EXPECT_EQ((Vec2{1, 0}), lerp(Vec2::zero(), Vec2{2, 0}, 0.5f));
}

TEST(VecTest, ComponentwiseHelpers) {
  EXPECT_EQ((Vec3{2, -6, 12}), scale(Vec3{1, 2, 3}, Vec3{2, -3, 4}));
  EXPECT_EQ((Vec3{1, -3, 3}), min(Vec3{1, 2, 3}, Vec3{2, -3, 4}));
  EXPECT_EQ((Vec3{2, 2, 4}), max(Vec3{1, 2, 3}, Vec3{2, -3, 4}));
  EXPECT_EQ(5.0f, distance(Vec3{1, 1, 1}, Vec3{4, 5, 1}));
  EXPECT_EQ((Vec2{1, 2}), toVec2(Vec3{1, 2, 3}));
  EXPECT_EQ((Vec4{1, 2, 3, 1}), toVec4(Vec3{1, 2, 3}, 1));
  EXPECT_EQ((Vec3{1, 2, 3}), toVec3(Vec4{1, 2, 3, 4}));
}

TEST(VecTest, SlerpTurnsDirectionAndBlendsLength) {
  const Vec3 half = slerp(Vec3::forward(), Vec3::right() * 3, 0.5f);
  // Length is blended apart from direction: halfway between 1 and 3 is 2.
  EXPECT_NEAR(2.0f, half.length(), 1e-5f);
  EXPECT_NEAR(45.0f, angle(half, Vec3::forward()), 1e-3f);
  // Opposite vectors still rotate (90 degrees at t = 0.5) instead of collapsing.
  const Vec3 opp = slerp(Vec3::forward(), Vec3::back(), 0.5f);
  EXPECT_NEAR(1.0f, opp.length(), 1e-5f);
  EXPECT_NEAR(90.0f, angle(opp, Vec3::forward()), 1e-3f);
}

TEST(VecTest, SmoothDampConvergesWithoutOvershoot) {
  const Vec3 target{10, -4, 2};
  Vec3 pos{}, vel{};
  const float total = target.length();
  for (int i = 0; i < 400; ++i) {
    pos = smoothDamp(pos, target, vel, 0.25f, 1.0f / 60.0f);
    // The motion starts at the origin, so a position longer than the target vector would mean it
    // had gone past.
    EXPECT_LE(pos.length(), total + 1e-4f);
  }
  expectVec(target, pos, 1e-3f);
  // At 50 times the target per second, a 0.1 s step could carry it well beyond. The result must
  // stop exactly on the target, and the velocity, updated in place, must be cleared so that the
  // next step doesn't drift on.
  Vec3 fast = (target) * 50.0f;
  EXPECT_EQ(target, smoothDamp(Vec3{}, target, fast, 0.3f, 0.1f));
  EXPECT_EQ(Vec3::zero(), fast);
}

}  // namespace
}  // namespace vg
