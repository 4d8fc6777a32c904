#pragma once
// A camera: projection, clearing, draw order, culling mask and viewport, and
// the conversions between world, viewport (0..1, origin bottom left) and
// screen points (pixels, origin bottom left). All of it is plain math and
// works headless; the renderer draws enabled cameras by depth.
#include <array>
#include <cstdint>
#include <vector>

#include "engine/core/Component.h"
#include "engine/math/Color.h"
#include "engine/math/Geometry.h"
#include "engine/math/Mat4.h"
#include "engine/math/Vec4.h"

namespace vg {

enum class CameraClearFlags { Skybox, SolidColor, Depth, Nothing };

class Camera : public Component {
  VG_TYPE(Camera)
 public:
  float fieldOfView = 60.0f;      // vertical, degrees
  bool orthographic = false;
  float orthographicSize = 5.0f;  // half the view height in world units
  float nearClipPlane = 0.3f;
  float farClipPlane = 1000.0f;
  CameraClearFlags clearFlags = CameraClearFlags::Skybox;
  Color backgroundColor{0.19f, 0.30f, 0.47f, 1.0f};
  float depth = 0.0f;               // lower draws first
  uint32_t cullingMask = 0xFFFFFFFFu;  // layers drawn
  Vec4 viewportRect{0, 0, 1, 1};    // normalised x, y, width, height

  void onEnable() override;
  void onDisable() override;

  // The first enabled camera tagged "MainCamera", or null.
  static Camera* main();
  // Enabled cameras, lowest depth first.
  static std::vector<Camera*> allCameras();
  // The same into out, reusing its storage (the renderer's every frame).
  static void allCameras(std::vector<Camera*>& out);

  // Refused with a logged error (and no change) when near >= far, or near <= 0 in perspective.
  bool setClipPlanes(float nearZ, float farZ);
  bool setNearClipPlane(float nearZ) { return setClipPlanes(nearZ, farClipPlane); }
  bool setFarClipPlane(float farZ) { return setClipPlanes(nearClipPlane, farZ); }
  // Refused with a logged error when the width or height is not positive.
  bool setRect(const Rect& normalised);
  Rect rect() const { return {viewportRect.x, viewportRect.y, viewportRect.z, viewportRect.w}; }
  // False (with the reason) when the camera cannot draw: bad clip planes,
  // empty viewport or field of view out of range.
  bool valid(const char** why = nullptr) const;

  // Pixel rectangle in a target of the screen's size (or the given size).
  Rect pixelRect() const;
  Rect pixelRect(int targetWidth, int targetHeight) const;
  int pixelWidth() const { return static_cast<int>(pixelRect().width); }
  int pixelHeight() const { return static_cast<int>(pixelRect().height); }
  float aspect() const;

  Mat4 worldToCameraMatrix() const;
  Mat4 projectionMatrix() const;
  Mat4 viewProjectionMatrix() const { return projectionMatrix() * worldToCameraMatrix(); }

  // z of the results is the distance in front of the camera plane
  // (negative behind the camera); z of the inputs is that distance too.
  Vec3 worldToViewportPoint(Vec3 world) const;
  Vec3 worldToScreenPoint(Vec3 world) const;
  Vec3 viewportToWorldPoint(Vec3 viewport) const;
  Vec3 screenToWorldPoint(Vec3 screen) const;
  Vec3 screenToViewportPoint(Vec3 screen) const;
  Vec3 viewportToScreenPoint(Vec3 viewport) const;
  // Rays start on the near plane; orthographic rays run along the view.
  Ray viewportPointToRay(Vec3 viewport) const;
  Ray screenPointToRay(Vec3 screen) const;

  // Left, right, bottom, top, near, far; normals point inwards.
  std::array<Plane, 6> frustumPlanes() const;
  static std::array<Plane, 6> frustumPlanes(const Mat4& viewProjection);
  // Conservative: true unless the box is wholly outside one plane.
  static bool testPlanesAABB(const std::array<Plane, 6>& planes, const Bounds& box);

 private:
  mutable bool reportedInvalid_ = false;
  friend class Renderer;
};

}  // namespace vg
