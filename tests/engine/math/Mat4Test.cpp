/*
 * Pins down the matrix conventions that other code depends on: storage order, the order in which
 * transforms combine, and a view space that looks down negative z with depth mapped to -1 to 1.
 * Expected values come from hand calculation or from a second route to the same result, such as
 * quaternions or a product of simpler matrices.
 */
#include <gtest/gtest.h>

#include "engine/math/Mat4.h"

namespace vg {
namespace {

void expectVec(Vec3 expected, Vec3 actual, float eps = 1e-4f) {
  EXPECT_TRUE(approxEqual(expected, actual, eps))
      << "expected (" << expected.x << ", " << expected.y << ", " << expected.z << ") got (" << actual.x
      << ", " << actual.y << ", " << actual.z << ")";
}

TEST(Mat4Test, IsColumnMajorWithTranslationInLastColumn) {
  const Mat4 t = Mat4::translation({1, 2, 3});
  EXPECT_EQ(1.0f, t.m[12]);
  EXPECT_EQ(2.0f, t.m[13]);
  EXPECT_EQ(3.0f, t.m[14]);
  // The call operator takes row, then column, so (2, 3) is element 3 * 4 + 2 = 14 of the array.
  EXPECT_EQ(3.0f, t(2, 3));
  EXPECT_TRUE(t.getColumn(3) == (Vec4{1, 2, 3, 1}));
  Mat4 s;
  s.setColumn(1, {5, 6, 7, 8});
  EXPECT_EQ(7.0f, s(2, 1));
  // The 1 in this row shows that a default matrix starts as identity, with only column 1 replaced.
  EXPECT_TRUE(s.getRow(2) == (Vec4{0, 7, 1, 0}));
  EXPECT_EQ(s.transpose()(1, 2), 7.0f);
}

TEST(Mat4Test, TrsAppliesScaleThenRotationThenTranslation) {
  const Mat4 m = Mat4::trs({10, 0, 0}, Quat::euler(0, 90, 0), {2, 2, 2});
  // forward * 2 -> rotated to right * 2 -> moved by +10 x
  expectVec({12, 0, 0}, m.multiplyPoint({0, 0, 1}));
  // multiplyVector leaves out the translation, so the 10 along x is missing compared with the
  // point above.
  expectVec({2, 0, 0}, m.multiplyVector({0, 0, 1}));
  const Mat4 composed = Mat4::translation({10, 0, 0}) * Mat4::rotation(Quat::euler(0, 90, 0)) *
                        Mat4::scale({2, 2, 2});
  EXPECT_TRUE(approxEqual(composed, m));
}

TEST(Mat4Test, RotationMatchesQuatRotation) {
  const Quat q = Quat::euler(20, 140, -35);
  const Vec3 v{0.4f, -1.2f, 2.5f};
  expectVec(q * v, Mat4::rotation(q).multiplyVector(v), 1e-5f);
}

TEST(Mat4Test, InverseRoundTripsPoints) {
  const Mat4 m = Mat4::trs({3, -4, 5}, Quat::euler(30, 60, 90), {1, 2, 0.5f});
  const Mat4 inv = m.inverse();
  const Vec3 points[] = {{0, 0, 0}, {1, 2, 3}, {-7, 0.5f, 100}};
  for (const Vec3& p : points) expectVec(p, inv.multiplyPoint(m.multiplyPoint(p)));
  EXPECT_TRUE(approxEqual(Mat4::identity(), m * inv));
  // The determinant of such a transform is the product of its scales: 1 * 2 * 0.5 = 1.
  EXPECT_NEAR(1.0f, m.determinant(), 1e-5f);
}

TEST(Mat4Test, InverseOfGeneralAndSingularMatrices) {
  const Mat4 p = Mat4::perspective(60, 1.5f, 0.1f, 100);
  EXPECT_TRUE(approxEqual(Mat4::identity(), p * p.inverse(), 1e-4f));
  // An arbitrary dense matrix.
  Mat4 d;
  const float vals[16] = {2, 1, 0, 3, -1, 4, 2, 0, 0, 5, 1, -2, 1, 0, 3, 1};
  for (int i = 0; i < 16; ++i) d.m[i] = vals[i];
  EXPECT_TRUE(approxEqual(Mat4::identity(), d * d.inverse(), 1e-5f));
  EXPECT_TRUE(approxEqual(Mat4::identity(), d.inverse() * d, 1e-5f));
  // A scale of 0 in y cannot be undone, and inverse answers with the zero matrix instead of
  // infinities or NaN.
  EXPECT_TRUE(Mat4::zero() == Mat4::scale({1, 0, 1}).inverse());
}

TEST(Mat4Test, PerspectiveMapsNearToMinusOneAndFarToPlusOne) {
  const float n = 0.3f, f = 500.0f;
  const Mat4 p = Mat4::perspective(60, 16.0f / 9.0f, n, f);
  // View space looks down -z.
  expectVec({0, 0, -1}, p.multiplyPoint({0, 0, -n}), 1e-5f);
  // The tolerance is wider at the far plane, where rounding weighs more with a far to near ratio
  // above 1600.
  expectVec({0, 0, 1}, p.multiplyPoint({0, 0, -f}), 1e-3f);
  // Top edge of the frustum at the near plane maps to y = +1.
  const float top = n * std::tan(30.0f * math::deg2rad);
  EXPECT_NEAR(1.0f, p.multiplyPoint({0, top, -n}).y, 1e-5f);
  EXPECT_NEAR(1.0f, p.multiplyPoint({top * 16.0f / 9.0f, 0, -n}).x, 1e-5f);
}

TEST(Mat4Test, OrthoMapsBoxToClipCube) {
  // Near and far are given as positive distances, while the points they bound lie at z = -1 and z
  // = -11.
  const Mat4 o = Mat4::ortho(-4, 4, -2, 2, 1, 11);
  expectVec({-1, -1, -1}, o.multiplyPoint({-4, -2, -1}), 1e-5f);
  expectVec({1, 1, 1}, o.multiplyPoint({4, 2, -11}), 1e-5f);
}

TEST(Mat4Test, ViewMatrixPutsPointsInFrontAtNegativeZ) {
  const Vec3 camPos{5, 1, -3};
  const Quat camRot = Quat::euler(0, 90, 0);  // looking along +x
  const Mat4 view = Mat4::viewMatrix(camPos, camRot);
  // The camera faces +x, so a point 10 further along x is straight ahead and must land at z = -10.
  const Vec3 inFront = view.multiplyPoint(camPos + Vec3::right() * 10);
  expectVec({0, 0, -10}, inFront);
  // Camera-right stays +x and camera-up stays +y in view space.
  expectVec({1, 0, 0}, view.multiplyPoint(camPos + camRot * Vec3::right()));
  expectVec({0, 1, 0}, view.multiplyPoint(camPos + Vec3::up()));
  // The view matrix is the inverse of the camera's placement followed by a flip of z, because
  // cameras look along +z in the world and -z in view space.
  const Mat4 expected = Mat4::scale({1, 1, -1}) * Mat4::trs(camPos, camRot, Vec3::one()).inverse();
  EXPECT_TRUE(approxEqual(expected, view));
  // Through the projection, a point in front lands inside the clip cube.
  const Vec3 ndc = Mat4::perspective(60, 1, 0.1f, 100).multiplyPoint(inFront);
  EXPECT_GT(ndc.z, -1.0f);
  EXPECT_LT(ndc.z, 1.0f);
}

}  // namespace
}  // namespace vg
