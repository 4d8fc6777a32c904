/*
 * Checks how a camera maps points between world, screen and viewport space, how its frustum keeps
 * or rejects boxes, and which settings it refuses. The fixture gives an 800 by 600 screen and one
 * camera that is moved off the origin and turned, so a mapping that ignored position or rotation
 * would not pass. Tests that need round numbers first put the camera back at the origin with no
 * rotation. The parameterised tests send the same kind of points through both projections.
 */
#include <gtest/gtest.h>

#include "engine/platform/Platform.h"
#include "engine/render/Camera.h"
#include "engine/testing/TestWorld.h"

namespace {

struct CameraFixture : ::testing::Test {
  vg::TestWorld world;
  vg::Camera* cam = nullptr;
  void SetUp() override {
    // The pixel values expected below follow from this screen size, which has an aspect of 4:3.
    world.engine().platform().setScreenSize(800, 600);
    cam = world.add<vg::Camera>("Cam");
    cam->transform().setPosition({1, 2, -10});
    cam->transform().setRotation(vg::Quat::euler(10, 20, 0));
  }
};

struct ProjectionCase {
  bool ortho;
  vg::Vec3 world;
};

class ProjectionRoundTrip : public CameraFixture, public ::testing::WithParamInterface<ProjectionCase> {};

TEST_P(ProjectionRoundTrip, WorldToScreenAndBackGivesThePoint) {
  cam->orthographic = GetParam().ortho;
  const vg::Vec3 p = GetParam().world;
  const vg::Vec3 s = cam->worldToScreenPoint(p);
  // The z of a screen point is its depth, and it must be positive here because the chosen points
  // lie in front of the camera.
  EXPECT_GT(s.z, 0.0f);
  EXPECT_TRUE(vg::approxEqual(cam->screenToWorldPoint(s), p, 1e-3f)) << s.x << "," << s.y << "," << s.z;
  const vg::Vec3 v = cam->worldToViewportPoint(p);
  EXPECT_TRUE(vg::approxEqual(cam->viewportToWorldPoint(v), p, 1e-3f));
  // Viewport coordinates run from 0 to 1 across the screen, so x times the width is the pixel:
  // 0.25 would be pixel 200.
  EXPECT_NEAR(v.x * 800.0f, s.x, 1e-2f);
}

TEST_P(ProjectionRoundTrip, RayThroughThePixelPassesThroughThePoint) {
  cam->orthographic = GetParam().ortho;
  const vg::Vec3 p = GetParam().world;
  const vg::Ray ray = cam->screenPointToRay(cam->worldToScreenPoint(p));
  const vg::Vec3 toPoint = p - ray.origin;
  // The dot product is the distance along the ray only when the direction has length one, so a
  // direction that is not normalised fails here too.
  const vg::Vec3 closest = ray.origin + ray.direction * vg::dot(toPoint, ray.direction);
  EXPECT_LT(vg::distance(closest, p), 1e-3f);
  // The closest point lies on the whole line, so a ray running the opposite way would pass the
  // check above; this one rules it out.
  EXPECT_GT(vg::dot(toPoint, ray.direction), 0.0f);
}

// The first member picks the orthographic projection: three points run in perspective and three
// without it.
INSTANTIATE_TEST_SUITE_P(Points, ProjectionRoundTrip,
                         ::testing::Values(ProjectionCase{false, {1, 2, 0}}, ProjectionCase{false, {4, -1, 25}},
                                           ProjectionCase{false, {-3, 5, 100}}, ProjectionCase{true, {1, 2, 0}},
                                           ProjectionCase{true, {3, -1, 40}}, ProjectionCase{true, {-2, 4, 5}}));

TEST_F(CameraFixture, ViewportCentreLooksAlongForwardAndCornersMatchFieldOfView) {
  cam->transform().setPosition({0, 0, 0});
  cam->transform().setRotation(vg::Quat::identity());
  const vg::Ray centre = cam->viewportPointToRay({0.5f, 0.5f, 0});
  EXPECT_TRUE(vg::approxEqual(centre.direction, vg::Vec3::forward(), 1e-5f));
  // Top edge of the view: 30 degrees up for a 60 degree field of view.
  const vg::Ray top = cam->viewportPointToRay({0.5f, 1.0f, 0});
  // The ray goes through the middle column, so x is zero and y over z gives the angle. The field
  // of view is not set here, so the test also relies on the default.
  EXPECT_NEAR(std::atan2(top.direction.y, top.direction.z) * vg::math::rad2deg, 30.0f, 1e-3f);
  // Rays start on the near plane and not at the camera's position.
  EXPECT_NEAR(centre.origin.z, cam->nearClipPlane, 1e-5f);
}

TEST_F(CameraFixture, OrthographicRaysAreParallelAndSpanTheSize) {
  cam->transform().setPosition({0, 0, 0});
  cam->transform().setRotation(vg::Quat::identity());
  cam->orthographic = true;
  // The size is half the height of the view: the top edge lies at y = 5, and the right edge at 5 *
  // 800 / 600, about 6.67.
  cam->orthographicSize = 5.0f;
  const vg::Ray a = cam->viewportPointToRay({0.0f, 1.0f, 0});
  const vg::Ray b = cam->viewportPointToRay({1.0f, 0.0f, 0});
  EXPECT_TRUE(vg::approxEqual(a.direction, b.direction));
  EXPECT_NEAR(a.origin.y, 5.0f, 1e-4f);
  EXPECT_NEAR(b.origin.x, 5.0f * 800.0f / 600.0f, 1e-4f);
}

TEST_F(CameraFixture, PointsBehindTheCameraHaveNegativeDepth) {
  // Depth is signed along the camera's forward, so five units behind gives -5 and callers can tell
  // the two sides apart.
  const vg::Vec3 behind = cam->transform().position() - cam->transform().forward() * 5.0f;
  EXPECT_NEAR(cam->worldToScreenPoint(behind).z, -5.0f, 1e-4f);
}

TEST_F(CameraFixture, BoxesInsideAcrossAndOutsideTheFrustum) {
  cam->transform().setPosition({0, 0, 0});
  cam->transform().setRotation(vg::Quat::identity());
  cam->farClipPlane = 100.0f;
  // The planes describe the camera as it stands, so they are asked for after the pose and the far
  // plane are set.
  const auto planes = cam->frustumPlanes();
  // At depth 10 the view is 10 * tan(30) * 4 / 3, about 7.7, wide to each side. The box at x = 10
  // with width 6 starts at 7 and so reaches in.
  struct Case {
    vg::Vec3 centre, size;
    bool visible;
  } cases[] = {
      {{0, 0, 10}, {1, 1, 1}, true},      // ahead
      {{0, 0, -10}, {1, 1, 1}, false},    // behind
      {{0, 0, 150}, {1, 1, 1}, false},    // past the far plane
      {{0, 0, 100}, {1, 1, 4}, true},     // straddles the far plane
      {{40, 0, 10}, {1, 1, 1}, false},    // far off to the right
      {{10, 0, 10}, {6, 1, 1}, true},     // pokes in from the right edge
      {{0, 0, 0.1f}, {0.01f, 0.01f, 0.01f}, false},  // in front of the near plane
  };
  for (const auto& c : cases)
    EXPECT_EQ(vg::Camera::testPlanesAABB(planes, vg::Bounds(c.centre, c.size)), c.visible)
        << c.centre.x << "," << c.centre.y << "," << c.centre.z;
}

TEST_F(CameraFixture, BadClipPlanesAndEmptyViewportsAreRefused) {
  EXPECT_FALSE(cam->setClipPlanes(10.0f, 5.0f));
  EXPECT_FALSE(cam->setClipPlanes(0.0f, 5.0f));
  EXPECT_FALSE(cam->setRect({0, 0, 0, 1}));
  EXPECT_FLOAT_EQ(cam->nearClipPlane, 0.3f);
  // Three refused calls give three errors, which also means that the fixture's setup logs none.
  EXPECT_EQ(world.log().count(vg::LogLevel::Error), 3);
  EXPECT_TRUE(cam->setClipPlanes(1.0f, 50.0f));
  // Writing the field goes round the checks in setClipPlanes(); the far plane now lies nearer than
  // the near plane at 1.
  cam->farClipPlane = 0.5f;  // data can still say so; the camera then reports itself unusable
  EXPECT_FALSE(cam->valid());
}

TEST_F(CameraFixture, ViewportRectanglesSplitThePixels) {
  // The rectangle is x, y, width and height as fractions of the screen: 0.5 of 800 is 400 and 0.5
  // of 600 is 300. Both sides halve, so the aspect stays 4:3.
  ASSERT_TRUE(cam->setRect({0.5f, 0.0f, 0.5f, 0.5f}));
  const vg::Rect px = cam->pixelRect();
  EXPECT_EQ(px, (vg::Rect{400, 0, 400, 300}));
  EXPECT_FLOAT_EQ(cam->aspect(), 400.0f / 300.0f);
  // The centre of the sub-viewport is the screen point of what the camera looks at.
  const vg::Vec3 ahead = cam->transform().position() + cam->transform().forward() * 10.0f;
  // Screen points count from the corner of the whole screen, not of the sub-viewport, so its
  // centre is at 400 + 200 across and 0 + 150 up.
  const vg::Vec3 s = cam->worldToScreenPoint(ahead);
  EXPECT_NEAR(s.x, 600.0f, 1e-2f);
  EXPECT_NEAR(s.y, 150.0f, 1e-2f);
}

TEST_F(CameraFixture, MainCameraIsTheEnabledOneTaggedMain) {
  EXPECT_EQ(vg::Camera::main(), nullptr);
  cam->object().setTag("MainCamera");
  EXPECT_EQ(vg::Camera::main(), cam);
  // The tag alone is not enough: a disabled camera is no longer found.
  cam->setEnabled(false);
  EXPECT_EQ(vg::Camera::main(), nullptr);
}

TEST_F(CameraFixture, CamerasListInDepthOrder) {
  auto* second = world.add<vg::Camera>("Second");
  // This camera is made last but must be listed first, so the order comes from depth and not from
  // creation.
  second->depth = -1.0f;
  const auto all = vg::Camera::allCameras();
  ASSERT_EQ(all.size(), 2u);
  EXPECT_EQ(all[0], second);
}

}  // namespace
