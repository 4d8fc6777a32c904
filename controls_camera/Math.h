#pragma once
// Angle and vector math of the orbit cameras. Angles in radians: yaw 0 along
// +z, pitch positive up.
#include <array>

#include "engine/math/Quat.h"
#include "engine/math/Vec2.h"
#include "engine/math/Vec3.h"

namespace vg {
class Camera;
struct Plane;
}  // namespace vg

namespace Game::Character::Utils {

class Math {
 public:
  static void ToSpherical(vg::Vec3 dir, float& rotX, float& rotZ);
  static void ToCartesian(float rotX, float rotZ, vg::Vec3& dir);
  // (v.x, 0, v.z) normalised; zero for a vertical or zero v.
  static vg::Vec3 VectorXZ(vg::Vec3 v);
  // Keeps the view direction, removes the roll.
  static void CorrectRotationUp(vg::Quat& rot);
  // val moved toward target by timeRel * speedPerSec, never past it.
  static float ConvergeToValue(float target, float val, float timeRel, float speedPerSec);
  // One wrap only: callers keep angles within one turn of the range.
  static void ToPIRange(float& angle);
  static float NormalizeValueInRange(float a, float min, float max);
  static float DeNormalizeValueInRange(float a, float min, float max);
  static bool IsInRange(float a, float min, float max) { return min <= a && a <= max; }
  static float Sqr(float x) { return x * x; }

  static float SmoothDamp(float current, float target, float& currentVelocity, float smoothTime,
                          float maxSpeed, float deltaTime);
  static vg::Vec3 SmoothDamp(vg::Vec3 current, vg::Vec3 target, vg::Vec3& currentVelocity,
                             float smoothTime, float maxSpeed, float deltaTime);
  // World corners of the near clip plane: bottom-left, top-left, top-right, bottom-right.
  static std::array<vg::Vec3, 4> GetNearPlanePoints(const vg::Camera& camera);
  // The point common to three planes; false (and zero) when two are parallel.
  static bool Intersection3Planes(const vg::Plane& p0, const vg::Plane& p1, const vg::Plane& p2,
                                  vg::Vec3& point);
  static vg::Vec3 Intersection3Planes(const vg::Plane& p0, const vg::Plane& p1,
                                      const vg::Plane& p2);
};

}  // namespace Game::Character::Utils
