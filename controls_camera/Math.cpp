/*
 * Converts between directions and yaw/pitch angles, moves and maps scalar values, and finds points
 * on planes for the cameras. The methods hold no state: results come back as return values or
 * through reference parameters, and the damping calls keep their velocity in the caller's
 * variable. ToSpherical and ToCartesian undo each other for unit directions.
 */
#include "controls_camera/Math.h"

#include <cfloat>
#include <cmath>

#include "engine/math/Geometry.h"
#include "engine/math/Mathf.h"
#include "engine/render/Camera.h"

namespace Game::Character::Utils {

void Math::ToSpherical(vg::Vec3 dir, float& rotX, float& rotZ) {
  // Neither angle depends on the length of dir: (2, 0, 0) and (1, 0, 0) both give yaw pi/2 and
  // pitch 0.
  rotX = std::atan2(dir.x, dir.z);
  rotZ = std::atan2(dir.y, std::sqrt(dir.x * dir.x + dir.z * dir.z));
}

void Math::ToCartesian(float rotX, float rotZ, vg::Vec3& dir) {
  const float c = std::cos(rotZ);
  dir = {c * std::sin(rotX), std::sin(rotZ), c * std::cos(rotX)};
}

vg::Vec3 Math::VectorXZ(vg::Vec3 v) {
  return vg::Vec3{v.x, 0.0f, v.z}.normalized();
}

void Math::CorrectRotationUp(vg::Quat& rot) {
  rot = vg::Quat::lookRotation(rot * vg::Vec3::forward(), vg::Vec3::up());
}

float Math::ConvergeToValue(float target, float val, float timeRel, float speedPerSec) {
  // With val 9.5, target 10 and a step of 2, the sum 11.5 is cut back to 10, so the value cannot
  // swing around its target.
  const float step = timeRel * speedPerSec;
  if (val < target) return std::fmin(val + step, target);
  if (val > target) return std::fmax(val - step, target);
  return val;
}

void Math::ToPIRange(float& angle) {
  // An angle of 3.5 becomes about -2.78; exactly pi or -pi is left alone.
  if (angle < -vg::math::pi)
    angle += 2.0f * vg::math::pi;
  else if (angle > vg::math::pi)
    angle -= 2.0f * vg::math::pi;
}

float Math::NormalizeValueInRange(float a, float min, float max) {
  // An empty or reversed range counts as full, which also avoids dividing by zero below.
  if (max <= min) return 1.0f;
  return (vg::math::clamp(a, min, max) - min) / (max - min);
}

float Math::DeNormalizeValueInRange(float a, float min, float max) {
  return min + vg::math::clamp01(a) * (max - min);
}

float Math::SmoothDamp(float current, float target, float& currentVelocity, float smoothTime,
                       float maxSpeed, float deltaTime) {
  return vg::math::smoothDamp(current, target, currentVelocity, smoothTime, maxSpeed, deltaTime);
}

vg::Vec3 Math::SmoothDamp(vg::Vec3 current, vg::Vec3 target, vg::Vec3& currentVelocity,
                          float smoothTime, float maxSpeed, float deltaTime) {
  return vg::smoothDamp(current, target, currentVelocity, smoothTime, maxSpeed, deltaTime);
}

std::array<vg::Vec3, 4> Math::GetNearPlanePoints(const vg::Camera& camera) {
  const float z = camera.nearClipPlane;
  return {
      camera.viewportToWorldPoint({0.0f, 0.0f, z}), camera.viewportToWorldPoint({0.0f, 1.0f, z}),
      camera.viewportToWorldPoint({1.0f, 1.0f, z}), camera.viewportToWorldPoint({1.0f, 0.0f, z})};
}

bool Math::Intersection3Planes(const vg::Plane& p0, const vg::Plane& p1, const vg::Plane& p2,
                               vg::Vec3& point) {
  const vg::Vec3 c12 = vg::cross(p1.normal, p2.normal);
  // Cramer's rule: det is the triple product of the normals. It also vanishes when the three
  // normals lie in one plane, not just for parallel pairs. For x = 1, y = 2, z = 3 the distances
  // are -1, -2, -3, det is 1 and the point is (1, 2, 3).
  const float det = vg::dot(p0.normal, c12);
  if (std::fabs(det) < 1e-6f) {
    point = vg::Vec3{};
    return false;
  }
  // Planes are n.p + d = 0.
  point = (c12 * -p0.distance + vg::cross(p2.normal, p0.normal) * -p1.distance +
           vg::cross(p0.normal, p1.normal) * -p2.distance) /
          det;
  return true;
}

vg::Vec3 Math::Intersection3Planes(const vg::Plane& p0, const vg::Plane& p1, const vg::Plane& p2) {
  vg::Vec3 point;
  // The result flag is dropped, so a caller that must tell failure from a real crossing at the
  // origin needs the bool overload.
  Intersection3Planes(p0, p1, p2, point);
  return point;
}

}  // namespace Game::Character::Utils
