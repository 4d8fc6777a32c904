/*
 * Keeps enabled cameras in the render world's list and does the math between world, viewport and
 * screen. Every conversion rests on the clipped pixel rectangle, whose aspect shapes the
 * projection. World points go through the view and projection matrices, while the way back is
 * computed directly from the field of view or orthographic size. Rays build on that way back, and
 * culling takes its planes from the combined matrix.
 */
#include "engine/render/Camera.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/core/Reflect.h"
#include "engine/platform/Platform.h"
#include "engine/render/RenderWorld.h"

VG_ENUM(vg::CameraClearFlags, {"Skybox", vg::CameraClearFlags::Skybox},
        {"SolidColor", vg::CameraClearFlags::SolidColor}, {"Depth", vg::CameraClearFlags::Depth},
        {"Nothing", vg::CameraClearFlags::Nothing})

namespace vg {

void Camera::describe(TypeBuilder<Camera>& b) {
  b.field("fieldOfView", &Camera::fieldOfView)
      .field("orthographic", &Camera::orthographic)
      .field("orthographicSize", &Camera::orthographicSize)
      .field("nearClipPlane", &Camera::nearClipPlane)
      .field("farClipPlane", &Camera::farClipPlane)
      .field("clearFlags", &Camera::clearFlags)
      .field("backgroundColor", &Camera::backgroundColor)
      .field("depth", &Camera::depth)
      .field("cullingMask", &Camera::cullingMask)
      .field("rect", &Camera::viewportRect);
}
VG_REGISTER(Camera, "Camera")

void Camera::onEnable() { RenderWorld::get().cameras.push_back(this); }
void Camera::onDisable() {
  // The world is looked up, not created, and without one there is no list to leave.
  if (RenderWorld* w = RenderWorld::find()) std::erase(w->cameras, this);
}

// The list is in the order cameras were enabled, so among several tagged ones the earliest enabled
// wins, whatever its depth.
Camera* Camera::main() {
  RenderWorld* w = RenderWorld::find();
  if (!w) return nullptr;
  for (Camera* c : w->cameras)
    if (c->object().compareTag("MainCamera")) return c;
  return nullptr;
}

std::vector<Camera*> Camera::allCameras() {
  std::vector<Camera*> out;
  allCameras(out);
  return out;
}

// Works on a copy, so sorting leaves the world's list in enabling order, which also decides
// between cameras of equal depth.
void Camera::allCameras(std::vector<Camera*>& out) {
  out.clear();
  RenderWorld* w = RenderWorld::find();
  if (!w) return;
  out.assign(w->cameras.begin(), w->cameras.end());
  // Insertion sort: stable, and unlike std::stable_sort it needs no buffer.
  for (size_t i = 1; i < out.size(); ++i)
    for (size_t j = i; j > 0 && out[j]->depth < out[j - 1]->depth; --j)
      std::swap(out[j], out[j - 1]);
}

bool Camera::setClipPlanes(float nearZ, float farZ) {
  // Written as a negated comparison so that NaN is refused too.
  if (!(nearZ < farZ) || (!orthographic && nearZ <= 0.0f)) {
    log::error("Camera clip planes refused: near " + std::to_string(nearZ) + " must be below far " +
                   std::to_string(farZ) + (orthographic ? "" : " and above 0"),
               &object());
    return false;
  }
  nearClipPlane = nearZ;
  farClipPlane = farZ;
  reportedInvalid_ = false;
  return true;
}

bool Camera::setRect(const Rect& r) {
  if (!(r.width > 0.0f && r.height > 0.0f)) {
    log::error("Camera viewport refused: width and height must be positive, got " + std::to_string(r.width) +
                   " x " + std::to_string(r.height),
               &object());
    return false;
  }
  viewportRect = {r.x, r.y, r.width, r.height};
  reportedInvalid_ = false;
  return true;
}

// The fields are public and can be set past the checking setters, so everything is tested again
// here. The first failing test gives the reason; on success why receives null.
bool Camera::valid(const char** why) const {
  const char* reason = nullptr;
  if (!(nearClipPlane < farClipPlane)) reason = "near clip plane is not below the far clip plane";
  else if (!orthographic && nearClipPlane <= 0.0f) reason = "perspective near clip plane is not above 0";
  else if (!(viewportRect.z > 0.0f && viewportRect.w > 0.0f)) reason = "viewport has zero size";
  else if (!orthographic && !(fieldOfView > 0.0f && fieldOfView < 180.0f)) reason = "field of view is out of 0..180";
  else if (orthographic && !(orthographicSize > 0.0f)) reason = "orthographic size is not positive";
  if (why) *why = reason;
  return reason == nullptr;
}

Rect Camera::pixelRect() const { return pixelRect(platform().screenWidth(), platform().screenHeight()); }

Rect Camera::pixelRect(int w, int h) const {
  // The normalised rectangle is clipped to the target, as a viewport must be.
  const float x0 = math::clamp01(viewportRect.x), y0 = math::clamp01(viewportRect.y);
  // Clamps the edges, not the size: x -0.25 with width 0.5 on an 800 pixel target leaves 0 to 200.
  // A rectangle wholly outside ends up empty.
  const float x1 = math::clamp01(viewportRect.x + viewportRect.z);
  const float y1 = math::clamp01(viewportRect.y + viewportRect.w);
  return Rect::minMax(x0 * w, y0 * h, x1 * w, y1 * h);
}

float Camera::aspect() const {
  const Rect r = pixelRect();
  // An empty rectangle gives 1, which avoids a division by zero.
  return r.height > 0.0f ? r.width / r.height : 1.0f;
}

Mat4 Camera::worldToCameraMatrix() const {
  const Transform& t = transform();
  // Only position and rotation go in, so scaling the object does not alter the view.
  return Mat4::viewMatrix(t.position(), t.rotation());
}

Mat4 Camera::projectionMatrix() const {
  const float a = aspect();
  if (orthographic) {
    // The size fixes the height and the aspect widens it: size 5 at aspect 2 shows 20 by 10 units.
    const float h = orthographicSize, w = orthographicSize * a;
    return Mat4::ortho(-w, w, -h, h, nearClipPlane, farClipPlane);
  }
  return Mat4::perspective(fieldOfView, a, nearClipPlane, farClipPlane);
}

Vec3 Camera::worldToViewportPoint(Vec3 world) const {
  const Mat4 view = worldToCameraMatrix();
  const Vec3 v = view.multiplyPoint3x4(world);
  const Vec4 clip = projectionMatrix() * Vec4{v.x, v.y, v.z, 1.0f};
  const float w = clip.w != 0.0f ? clip.w : 1e-7f;
  // Clip coordinates of -1..1 become 0..1. View space looks down -z, so z is negated to give a
  // positive distance ahead.
  return {(clip.x / w + 1.0f) * 0.5f, (clip.y / w + 1.0f) * 0.5f, -v.z};
}

Vec3 Camera::viewportToScreenPoint(Vec3 p) const {
  const Rect r = pixelRect();
  return {r.x + p.x * r.width, r.y + p.y * r.height, p.z};
}

Vec3 Camera::screenToViewportPoint(Vec3 p) const {
  const Rect r = pixelRect();
  return {r.width > 0 ? (p.x - r.x) / r.width : 0.0f, r.height > 0 ? (p.y - r.y) / r.height : 0.0f, p.z};
}

Vec3 Camera::worldToScreenPoint(Vec3 world) const { return viewportToScreenPoint(worldToViewportPoint(world)); }

Vec3 Camera::viewportToWorldPoint(Vec3 p) const {
  const float nx = p.x * 2.0f - 1.0f, ny = p.y * 2.0f - 1.0f;
  float halfH, halfW;
  if (orthographic) {
    halfH = orthographicSize;
  } else {
    // Half the view height grows with distance: at 60 degrees and z 10 it is about 5.77. At z 0
    // every viewport point falls on the camera itself.
    halfH = p.z * std::tan(fieldOfView * math::deg2rad * 0.5f);
  }
  halfW = halfH * aspect();
  // Camera-local (left-handed, +z ahead), then to the world without scale.
  const Transform& t = transform();
  return t.position() + t.rotation() * Vec3{nx * halfW, ny * halfH, p.z};
}

Vec3 Camera::screenToWorldPoint(Vec3 screen) const { return viewportToWorldPoint(screenToViewportPoint(screen)); }

Ray Camera::viewportPointToRay(Vec3 p) const {
  const Vec3 onNear = viewportToWorldPoint({p.x, p.y, nearClipPlane});
  if (orthographic) return Ray(onNear, transform().forward());
  // Perspective rays run from the camera through the near-plane point, which needs a near distance
  // above 0 to have a direction.
  return Ray(onNear, onNear - transform().position());
}

Ray Camera::screenPointToRay(Vec3 screen) const { return viewportPointToRay(screenToViewportPoint(screen)); }

std::array<Plane, 6> Camera::frustumPlanes() const { return frustumPlanes(viewProjectionMatrix()); }

std::array<Plane, 6> Camera::frustumPlanes(const Mat4& m) {
  const Vec4 r0 = m.getRow(0), r1 = m.getRow(1), r2 = m.getRow(2), r3 = m.getRow(3);
  // A point is inside when -w <= x <= w, and likewise for y and z. Each inequality is a sum or
  // difference of matrix rows that must not be negative, which makes the normals point inwards.
  const Vec4 raw[6] = {r3 + r0, r3 - r0, r3 + r1, r3 - r1, r3 + r2, r3 - r2};
  std::array<Plane, 6> out;
  for (int i = 0; i < 6; ++i) {
    const Vec3 n{raw[i].x, raw[i].y, raw[i].z};
    const float len = n.length();
    out[i].normal = len > 0.0f ? n / len : Vec3::up();
    // Normal and offset are divided by the same length, so the plane stays put and distances come
    // out in world units.
    out[i].distance = len > 0.0f ? raw[i].w / len : 0.0f;
  }
  return out;
}

bool Camera::testPlanesAABB(const std::array<Plane, 6>& planes, const Bounds& box) {
  for (const Plane& p : planes) {
    const Vec3 n = p.normal;
    // How far the box extends along the normal: extents (1, 2, 3) and normal (0.6, 0.8, 0) give
    // 2.2, so a centre 2 behind the plane still passes and one 3 behind fails.
    const float reach = box.extents.x * std::fabs(n.x) + box.extents.y * std::fabs(n.y) + box.extents.z * std::fabs(n.z);
    if (p.getDistanceToPoint(box.center) + reach < 0.0f) return false;
  }
  return true;
}

}  // namespace vg
