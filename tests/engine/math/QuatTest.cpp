/*
 * Fixes the rotation conventions, which are left-handed with angles in degrees, and the behaviour
 * at awkward inputs such as zero vectors, opposite directions and gimbal lock. Most tests rotate a
 * known axis and look at where it lands, or build the same rotation in two ways and compare.
 * Because q and -q describe the same rotation, several tests feed in the negated form to make sure
 * it changes nothing.
 */
#include <gtest/gtest.h>

#include "engine/math/Quat.h"

namespace vg {
namespace {

// Compares within a tolerance and prints both vectors, since a bare true or false would not show
// how far off a result is.
void expectVec(Vec3 expected, Vec3 actual, float eps = 1e-5f) {
  EXPECT_TRUE(approxEqual(expected, actual, eps))
      << "expected (" << expected.x << ", " << expected.y << ", " << expected.z << ") got (" << actual.x
      << ", " << actual.y << ", " << actual.z << ")";
}

void expectSameRotation(Quat a, Quat b, float eps = 1e-5f) {
  EXPECT_TRUE(approxEqual(a, b, eps)) << "quats (" << a.x << ", " << a.y << ", " << a.z << ", " << a.w
                                      << ") vs (" << b.x << ", " << b.y << ", " << b.z << ", " << b.w << ")";
}

TEST(QuatTest, PositiveYawTurnsForwardToRight) {
  expectVec(Vec3::right(), Quat::angleAxis(90, Vec3::up()) * Vec3::forward());
  expectVec(Vec3::right(), Quat::euler(0, 90, 0) * Vec3::forward());
}

TEST(QuatTest, PositivePitchTurnsForwardDown) {
  expectVec(Vec3::down(), Quat::euler(90, 0, 0) * Vec3::forward());
  expectVec(Vec3::down(), Quat::angleAxis(90, Vec3::right()) * Vec3::forward());
}

TEST(QuatTest, PositiveRollTurnsRightToUp) {
  expectVec(Vec3::up(), Quat::euler(0, 0, 90) * Vec3::right());
}

TEST(QuatTest, EulerAppliesZThenXThenY) {
  const Vec3 deg{30, 50, 70};
  // In a product the rightmost rotation acts first, so this reads z, then x, then y.
  const Quat composed = Quat::angleAxis(deg.y, Vec3::up()) * Quat::angleAxis(deg.x, Vec3::right()) *
                        Quat::angleAxis(deg.z, Vec3::forward());
  expectSameRotation(composed, Quat::euler(deg));
  // Applying the three rotations to a vector one by one gives the same result.
  const Vec3 v{0.3f, -0.2f, 0.9f};
  const Vec3 stepwise = Quat::angleAxis(deg.y, Vec3::up()) *
                        (Quat::angleAxis(deg.x, Vec3::right()) * (Quat::angleAxis(deg.z, Vec3::forward()) * v));
  expectVec(stepwise, Quat::euler(deg) * v);
}

TEST(QuatTest, EulerAnglesRoundTrip) {
  // The x angles all stay within 90 degrees of level, that is 0 to 90 or 270 to 360. Only there do
  // the same three angles come back. Beyond that range another triple describes the same rotation.
  const Vec3 cases[] = {{0, 0, 0},     {10, 20, 30},  {45, 0, 0},      {0, 270, 0},   {0, 0, 359},
                        {80, 170, 5},  {280, 10, 200}, {300, 359, 359}, {89, 45, 45}, {271, 90, 180},
                        {0.5f, 0, 0},  {0, 180, 0},    {359.5f, 1, 2}};
  for (const Vec3& e : cases) {
    const Vec3 got = Quat::euler(e).eulerAngles();
    for (int i = 0; i < 3; ++i) {
      EXPECT_GE(got[i], 0.0f);
      EXPECT_LT(got[i], 360.0f);
      // Compares through deltaAngle so that a result of 359.9999 counts as close to 0.
      EXPECT_NEAR(0.0f, math::deltaAngle(e[i], got[i]), 1e-3f) << "axis " << i << " of (" << e.x << ", "
                                                                << e.y << ", " << e.z << ")";
    }
  }
}

TEST(QuatTest, EulerAnglesReproduceRotationEvenAtGimbalLock) {
  // At an x angle of 90 or -90, yaw and roll turn about the same line and cannot be told apart,
  // and at 120 or 200 a different triple comes back. The angles are therefore not compared, only
  // the rotation they rebuild.
  const Vec3 cases[] = {{90, 30, 40}, {-90, 30, 40}, {120, 10, 20}, {200, 300, 100}, {90, 0, 0}};
  for (const Vec3& e : cases) {
    const Quat q = Quat::euler(e);
    expectSameRotation(q, Quat::euler(q.eulerAngles()), 1e-6f);
  }
}

TEST(QuatTest, NegativeEulerInputIsWrappedTo0To360) {
  const Vec3 got = Quat::euler(-10, -20, -30).eulerAngles();
  EXPECT_NEAR(350, got.x, 1e-3f);
  EXPECT_NEAR(340, got.y, 1e-3f);
  EXPECT_NEAR(330, got.z, 1e-3f);
}

TEST(QuatTest, LookRotationMapsForwardAndUp) {
  const Quat q = Quat::lookRotation(Vec3::right());
  expectVec(Vec3::right(), q * Vec3::forward());
  expectVec(Vec3::up(), q * Vec3::up());
  expectSameRotation(Quat::euler(0, 90, 0), q);

  const Vec3 dir = Vec3{1, -2, 3}.normalized();
  const Quat tilted = Quat::lookRotation(dir, Vec3{0.2f, 1, 0});
  expectVec(dir, tilted * Vec3::forward());
  // Up stays in the plane of the requested up and forward, on its side.
  EXPECT_NEAR(0.0f, dot(tilted * Vec3::up(), cross(Vec3{0.2f, 1, 0}, dir).normalized()), 1e-5f);
  // The check above holds for an up vector on either side, so the sign has to be tested
  // separately.
  EXPECT_GT(dot(tilted * Vec3::up(), Vec3{0.2f, 1, 0}), 0.0f);
}

TEST(QuatTest, LookRotationDegenerateInputs) {
  // A zero vector gives no direction to look in, and the answer is identity instead of NaN.
  EXPECT_EQ(Quat::identity(), Quat::lookRotation(Vec3::zero()));
  // forward parallel to up still points the right way
  expectVec(Vec3::up(), Quat::lookRotation(Vec3::up()) * Vec3::forward());
  expectVec(Vec3::down(), Quat::lookRotation(Vec3::down()) * Vec3::forward());
}

TEST(QuatTest, FromToRotation) {
  // The opposite pairs are the hard ones: their cross product is zero, so the axis of the half
  // turn has to be found in another way.
  const Vec3 pairs[][2] = {{Vec3::forward(), Vec3::right()}, {Vec3{1, 2, 3}, Vec3{-3, 0.5f, 2}},
                           {Vec3::forward(), Vec3::back()},  {Vec3::right(), Vec3::left()},
                           {Vec3::up(), Vec3::down()},       {Vec3{1, 1, 1}, Vec3{-1, -1, -1}},
                           {Vec3::up(), Vec3::up()}};
  for (const auto& p : pairs) {
    const Quat q = Quat::fromToRotation(p[0], p[1]);
    EXPECT_NEAR(1.0f, q.lengthSq(), 1e-5f);
    // Some inputs are not unit length, and a rotation keeps length, so both sides are normalized
    // before comparing.
    expectVec(p[1].normalized(), q * p[0].normalized());
  }
  EXPECT_EQ(Quat::identity(), Quat::fromToRotation(Vec3::zero(), Vec3::up()));
}

TEST(QuatTest, SlerpHalfwayAndClamp) {
  const Quat a = Quat::identity();
  const Quat b = Quat::euler(0, 90, 0);
  expectSameRotation(Quat::euler(0, 45, 0), Quat::slerp(a, b, 0.5f));
  expectSameRotation(b, Quat::slerp(a, b, 2.0f));
  expectSameRotation(a, Quat::slerp(a, b, -1.0f));
  // The unclamped form carries on past the end: 1.5 * 90 = 135 degrees, where slerp would stop at
  // 90.
  expectSameRotation(Quat::euler(0, 135, 0), Quat::slerpUnclamped(a, b, 1.5f));
  expectSameRotation(Quat::euler(0, 45, 0), Quat::lerp(a, b, 0.5f));
  // -b is the same rotation; slerp must still take the short 45 degree path.
  const Quat nb{-b.x, -b.y, -b.z, -b.w};
  expectSameRotation(Quat::euler(0, 45, 0), Quat::slerp(a, nb, 0.5f));
  expectSameRotation(Quat::euler(0, 45, 0), Quat::lerp(a, nb, 0.5f));
}

TEST(QuatTest, RotateTowardsStepsAtMostMaxDegrees) {
  const Quat from = Quat::identity();
  const Quat to = Quat::euler(0, 90, 0);
  const Quat step = Quat::rotateTowards(from, to, 30);
  // The step covers 30 of the 90 degrees, which leaves 60. Checking both angles also shows that it
  // went straight towards the target.
  EXPECT_NEAR(30.0f, Quat::angle(from, step), 1e-3f);
  EXPECT_NEAR(60.0f, Quat::angle(step, to), 1e-3f);
  // When the allowed step is larger than the angle left, the target itself is returned, so exact
  // equality holds.
  EXPECT_EQ(to, Quat::rotateTowards(from, to, 200));  // no overshoot
  EXPECT_EQ(to, Quat::rotateTowards(to, to, 5));
}

TEST(QuatTest, AngleBetweenRotations) {
  EXPECT_NEAR(90.0f, Quat::angle(Quat::identity(), Quat::euler(90, 0, 0)), 1e-3f);
  EXPECT_NEAR(180.0f, Quat::angle(Quat::identity(), Quat::euler(0, 180, 0)), 1e-3f);
  // For so small an angle the w component rounds to 1 in a float, and taking the arc cosine of it
  // would give 0. The tolerance is tight enough to catch that.
  EXPECT_NEAR(0.01f, Quat::angle(Quat::identity(), Quat::euler(0, 0.01f, 0)), 1e-4f);
  const Quat q = Quat::euler(10, 20, 30);
  EXPECT_NEAR(0.0f, Quat::angle(q, Quat{-q.x, -q.y, -q.z, -q.w}), 1e-3f);
}

TEST(QuatTest, InverseUndoesRotation) {
  const Quat q = Quat::euler(25, -70, 130);
  const Vec3 v{1, 2, 3};
  expectVec(v, q.inverse() * (q * v), 1e-5f);
  expectSameRotation(Quat::identity(), q * q.inverse());
  // Non-unit input: the general inverse still gives the identity product.
  const Quat s{q.x * 2, q.y * 2, q.z * 2, q.w * 2};
  const Quat p = s * s.inverse();
  EXPECT_NEAR(1.0f, p.w, 1e-5f);
}

TEST(QuatTest, ProductAppliesRightOperandFirst) {
  const Quat yaw = Quat::euler(0, 90, 0);
  const Quat pitch = Quat::euler(90, 0, 0);
  // Pitch forward down, then yaw: down stays down.
  expectVec(Vec3::down(), (yaw * pitch) * Vec3::forward());
  // Yaw forward to right, then pitch about x: right is unaffected.
  expectVec(Vec3::right(), (pitch * yaw) * Vec3::forward());
}

TEST(QuatTest, ToAngleAxis) {
  float deg = 0;
  Vec3 axis;
  // The axis has length 2 on purpose: it must be normalized on the way in and come back as a unit
  // vector.
  Quat::angleAxis(120, Vec3{0, 0, 2}).toAngleAxis(deg, axis);
  EXPECT_NEAR(120.0f, deg, 1e-3f);
  expectVec(Vec3::forward(), axis);
  Quat::identity().toAngleAxis(deg, axis);
  EXPECT_EQ(0.0f, deg);
  // A rotation by 0 has no axis of its own, yet callers still get a unit vector they can use.
  EXPECT_NEAR(1.0f, axis.length(), 1e-6f);
}

TEST(QuatTest, NormalizedZeroIsIdentity) {
  EXPECT_EQ(Quat::identity(), (Quat{0, 0, 0, 0}).normalized());
  EXPECT_EQ(Quat::identity(), Quat{});
  // An axis of zero length cannot define a turn, so the 45 degrees are dropped and identity is
  // returned.
  EXPECT_EQ(Quat::identity(), Quat::angleAxis(45, Vec3::zero()));
}

}  // namespace
}  // namespace vg
