/*
 * Moves a follow point after the vehicle and aims the camera at it. FixedStepUpdate measures
 * velocity and moves the follow point, GameUpdate runs the collision check, and PostUpdate applies
 * the stick, places cameraTarget and finally sets the camera's direction and position. The angles
 * rotX and rotY are read back from the camera each frame, then changed in turn by the player, the
 * pinned heading after activation and the automatic turn. Init must run first, as it creates the
 * filters.
 */
#include "controls_camera/VehicleCameraMode.h"

#include <cfloat>
#include <cmath>

#include "controls_camera/CameraCollision.h"
#include "controls_camera/Config.h"
#include "controls_camera/Controls.h"
#include "controls_camera/InputManager.h"
#include "controls_camera/Math.h"
#include "engine/core/Reflect.h"
#include "engine/core/Time.h"
#include "engine/math/Mathf.h"
#include "engine/math/Quat.h"
#include "engine/render/Camera.h"

namespace Game::Character::Modes {

using Utils::Math;

void VehicleCameraMode::describe(vg::TypeBuilder<VehicleCameraMode>& b) {
  b.inherit<CameraMode>();
  b.field("LerpFromLastPos", &VehicleCameraMode::LerpFromLastPos).field("dbgRing", &VehicleCameraMode::dbgRing);
}
VG_REGISTER(VehicleCameraMode, "Game.Character.Modes.VehicleCameraMode")

vg::Vec3 VehicleCameraMode::TargetPosition() const {
  return Target ? Target->transform().position() : cameraTarget;
}

float VehicleCameraMode::TargetHeading() const {
  const vg::Vec3 f = Target ? Target->transform().forward() : vg::Vec3::forward();
  // Yaw in radians, zero along +z and growing toward +x: a forward of (1, 0, 0) gives a quarter
  // turn.
  return std::atan2(f.x, f.z);
}

void VehicleCameraMode::Init() {
  CameraMode::Init();
  const vg::Vec3 position = TargetPosition();
  if (LerpFromLastPos) targetPos = position;
  if (ViewCamera) ViewCamera->transform().lookAt(cameraTarget);
  lastTargetPos = position;
  targetVelocity = vg::Vec3::zero();
  targetFilter = std::make_unique<Input::PositionFilter>(10, 1.0f);
  // Both filters are seeded, the position filter with the present place and the velocity filter
  // with zero.
  targetFilter->Reset(position);
  velocityFilter = std::make_unique<Input::PositionFilter>(10, 1.0f);
  velocityFilter->Reset(vg::Vec3::zero());
  resetTimeout = 0;
}

void VehicleCameraMode::OnActivate() {
  CameraMode::OnActivate();
  if (config) config->SetCameraMode(DefaultConfiguration);
  targetVelocity = vg::Vec3::zero();
  // For this long UpdateDir holds the camera behind the vehicle.
  activateTimeout = 1.0f;
}

void VehicleCameraMode::Reset() { activateTimeout = 1.0f; }

bool VehicleCameraMode::HasDeadZone() const {
  // A zero "DeadZone" turns the dead zone off.
  return config && config->GetVector2("DeadZone").sqrLength() > FLT_MIN;
}

void VehicleCameraMode::GameUpdate() {
  UpdateCollision();
  CameraMode::GameUpdate();
}

void VehicleCameraMode::FixedStepUpdate() {
  if (!config || !targetFilter) return;
  const vg::Vec3 position = TargetPosition();
  targetFilter->AddSample(position);
  const float dt = vg::Time::deltaTime();
  // With no time passed there is no velocity to compute, so the last one is kept. A move of 0.5 m
  // in 0.02 s gives 25 m/s.
  if (dt > 0.0f) {
    targetVelocity = (position - lastTargetPos) / dt;
    velocityFilter->AddSample(targetVelocity);
  }
  const float spring = config->GetFloat("Spring");
  if (HasDeadZone()) {
    FollowDeadZone(targetFilter->GetValue(), config->GetVector2("DeadZone"));
    // The speed is measured on the vehicle itself, not on the lagging follow point.
    lastTargetPos = position;
  } else {
    targetPos = Math::SmoothDamp(lastTargetPos, position, springVelocity, spring, vg::math::infinity, dt);
    lastTargetPos = targetPos;
  }
}

void VehicleCameraMode::FollowDeadZone(vg::Vec3 filtered, vg::Vec2 dz) {
  vg::Vec3 goal;
  // Without a goal the follow point stays where it is.
  if (!DeadZoneGoal(targetPos, filtered, dz, goal)) return;
  targetPos = Math::SmoothDamp(targetPos, goal, springVelocity, config->GetFloat("Spring"), vg::math::infinity,
                               vg::Time::deltaTime());
}

void VehicleCameraMode::UpdateCollision() {
  if (!config || !ViewCamera) return;
  UpdateViewCollision(targetPos + GetOffsetPos(), config->GetFloat("Distance") + rollbackDistance);
}

void VehicleCameraMode::UpdateDistance() {
  // At currCollisionTargetDist 1 the camera looks at the offset follow point, at 0 at the head
  // position; 0.25 puts it three quarters of the way to the head.
  cameraTarget = vg::lerp(targetPos + GetOffsetPos(), GetTargetHeadPos(), 1.0f - vg::math::clamp01(currCollisionTargetDist));
}

void VehicleCameraMode::PostUpdate() {
  if (!config || !ViewCamera) return;
  if (InputManager && InputManager->GetInput<bool>(Input::InputType::Reset, false)) activateTimeout = 0.1f;
  ViewCamera->fieldOfView = config->GetFloat("FOV");
  RotateCamera({GlobalComponent::Controls::GetAxis("Horizontal_R"), GlobalComponent::Controls::GetAxis("Vertical_R")});
  // Has to precede UpdateDir, which places the camera relative to the cameraTarget set here.
  UpdateDistance();
  UpdateDir();
}

void VehicleCameraMode::RotateCamera(vg::Vec2 look) {
  rotationInput = look.sqrLength() > FLT_MIN;
  rotationInputTimeout += vg::Time::deltaTime();
  if (rotationInput) {
    rotationInputTimeout = 0;
    // Touching the stick makes the next automatic turn start slowly again.
    autoRotSpeed = config->GetFloat("AutoTurnMinSpeed");
  }
  // Starting from the camera's actual direction keeps the stick's change relative to what is on
  // screen.
  Math::ToSpherical(ViewCamera->transform().forward(), rotX, rotY);
  rotY += config->GetFloat("RotationSpeedY") * look.y;
  rotX += config->GetFloat("RotationSpeedX") * look.x;
  ClampPitch(rotY);
}

// Pitch is positive upward, so a "DefaultYRotation" of 15 gives about -0.26 rad, looking down.
float VehicleCameraMode::GoalPitch() const { return -config->GetFloat("DefaultYRotation") * vg::math::deg2rad; }

void VehicleCameraMode::UpdateDir() {
  const float dt = vg::Time::deltaTime();
  activateTimeout -= dt;
  // Overrides the stick's change from this frame.
  if (activateTimeout > 0.0f) {
    rotX = TargetHeading();
    rotY = GoalPitch();
  }
  // May change rotX and rotY, so it runs before they are turned into the forward vector.
  UpdateAutoReset();
  vg::Vec3 forward;
  Math::ToCartesian(rotX, rotY, forward);
  // With "Distance" 6, "SpeedRollback" 0.03 and 20 m/s this is 6 * 0.6 = 3.6; the clamp stops it
  // at one extra "Distance". UpdateCollision adds it to the distance it checks.
  rollbackDistance = config->GetFloat("Distance") * vg::math::clamp01(config->GetFloat("SpeedRollback") *
                                                                      FilteredVelocity().length());
  vg::Transform& t = ViewCamera->transform();
  t.setForward(forward);
  t.setPosition(cameraTarget - forward * targetDistance);
}

void VehicleCameraMode::UpdateAutoReset() {
  if (!config->GetBool("AutoReset")) return;
  const float dt = vg::Time::deltaTime();
  resetTimeout -= dt;
  // The wait is refilled until the stick has been idle for 0.1 s, and only then runs down.
  if (rotationInputTimeout < 0.1f) resetTimeout = config->GetFloat("AutoResetTimeout");
  if (resetTimeout > 0.0f) {
    autoCameraVelocityTurn = false;
    return;
  }
  resetTimeout = 0;
  const float speed = targetVelocity.length() * 3.6f;  // km/h
  const float when = config->GetFloat("WhenRotateSpeed");
  const float minSpeed = config->GetFloat("AutoTurnMinSpeed");
  float goalYaw = rotX;
  // Two thresholds keep the turn from flickering on and off: with "WhenRotateSpeed" 30 it starts
  // above 30 km/h and goes on until the speed drops to 3.
  if (speed > when || (autoCameraVelocityTurn && speed > 0.1f * when)) {
    goalYaw = std::atan2(targetVelocity.x, targetVelocity.z);
    autoCameraVelocityTurn = true;
  } else {
    autoRotSpeed = minSpeed;
  }
  if (autoCameraVelocityTurn && speed < 0.1f * when) autoCameraVelocityTurn = false;
  vg::Vec3 current, goal;
  Math::ToCartesian(rotX, rotY, current);
  // When the yaw goal is still rotX, only the pitch is left to settle.
  Math::ToCartesian(goalYaw, GoalPitch(), goal);
  const vg::Quat q = vg::Quat::fromToRotation(current, goal);
  const float angle = vg::Quat::angle(vg::Quat::identity(), q);
  // Grows by the acceleration each frame up to the maximum, never past the
  // angle still to turn, and never falls.
  const float upper = std::min(autoRotSpeed * config->GetFloat("AutoTurnAcceleration"),
                               config->GetFloat("AutoTurnMaxSpeed"));
  // From 10 with an acceleration of 1.1, a maximum of 100 and 60 degrees left, the speed becomes
  // 11, then 12.1.
  autoRotSpeed = angle < autoRotSpeed ? autoRotSpeed : std::min(angle, upper);
  // The side-on boost is capped too, or the speed would keep it for the rest of the turn.
  autoRotSpeed = std::min(autoRotSpeed * SideTurnBoost(angle),
                          std::max(autoRotSpeed, config->GetFloat("AutoTurnMaxSpeed")));
  // The speed is in degrees per second, so 50 over a 0.02 s frame allows a step of 1 degree.
  const vg::Quat r = vg::Quat::rotateTowards(vg::Quat::identity(), q, autoRotSpeed * dt);
  // Nothing left to turn, so the next turn starts from the minimum speed.
  if (vg::Quat::angle(vg::Quat::identity(), r) < FLT_MIN) autoRotSpeed = minSpeed;
  Math::ToSpherical(r * current, rotX, rotY);
  if (LimitAutoTurnPitch()) ClampPitch(rotY);
}

}  // namespace Game::Character::Modes
