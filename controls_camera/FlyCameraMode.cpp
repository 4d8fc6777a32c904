/*
 * Follows the target in fixed steps through a filter and then a dead zone or a spring, while the
 * per-frame update turns the movement of targetPos into a filtered velocity, which in turn sets
 * the goal pitch. PostUpdate has to store lastTargetPos after GameUpdate has used it, or the
 * velocity would always come out as zero.
 */
#include "controls_camera/FlyCameraMode.h"

#include <cfloat>

#include "controls_camera/Config.h"
#include "controls_camera/Math.h"
#include "engine/core/Reflect.h"
#include "engine/core/Time.h"
#include "engine/math/Mathf.h"
#include "engine/math/Quat.h"

namespace Game::Character::Modes {

using Utils::Math;

void FlyCameraMode::describe(vg::TypeBuilder<FlyCameraMode>& b) { b.inherit<VehicleCameraMode>(); }
VG_REGISTER(FlyCameraMode, "Game.Character.Modes.FlyCameraMode")

void FlyCameraMode::Init() {
  VehicleCameraMode::Init();
  // Reloads the defaults and the override and selects "Default".
  if (config) config->LoadDefault();
}

void FlyCameraMode::GameUpdate() {
  CameraMode::GameUpdate();
  if (!config) return;
  // With neither spring nor dead zone, the target is taken afresh each frame and replaces what the
  // fixed steps left in targetPos.
  if (config->GetFloat("Spring") <= 0.0f && !HasDeadZone()) targetPos = TargetPosition();
  const float dt = vg::Time::deltaTime();
  // A frame with zero dt adds no sample, which also avoids the division by zero.
  if (dt > 0.0f && velocityFilter) {
    targetVelocity = (targetPos - lastTargetPos) / dt;
    velocityFilter->AddSample(targetVelocity);
  }
}

void FlyCameraMode::FixedStepUpdate() {
  if (!config || !targetFilter) return;
  targetFilter->AddSample(TargetPosition());
  UpdateCollision();
  const vg::Vec3 filtered = targetFilter->GetValue();
  if (HasDeadZone())
    FollowDeadZone(filtered, config->GetVector2("DeadZone"));
  else
    targetPos = Math::SmoothDamp(targetPos, filtered, springVelocity, config->GetFloat("Spring"), vg::math::infinity,
                                 vg::Time::deltaTime());
}

void FlyCameraMode::PostUpdate() {
  VehicleCameraMode::PostUpdate();
  lastTargetPos = targetPos;
}

float FlyCameraMode::GoalPitch() const {
  const vg::Vec3 v = FilteredVelocity();
  // Almost no movement gives no direction to look along, so the camera levels out.
  if (v.sqrLength() <= FLT_MIN) return 0.0f;
  // Euler x of the look rotation is the downward pitch, in [0, 360).
  float down = vg::Quat::lookRotation(v).eulerAngles().x;
  // An x of 350 becomes -10, a climb of 10 degrees, returned as about +0.17 radians.
  if (down > 180.0f) down -= 360.0f;
  return -down * vg::math::deg2rad;
}

}  // namespace Game::Character::Modes
