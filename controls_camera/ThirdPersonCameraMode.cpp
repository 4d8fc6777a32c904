/*
 * Drives the orbit camera in two stages. The physics step filters the hero's position and moves
 * targetPos after it; PostUpdate then turns look input and hero movement into rotX and rotY, and
 * places the camera behind cameraTarget along that direction. The stages share targetPos, the
 * angles and several countdown timers, so the order of the calls in PostUpdate matters. Init must
 * run first, since it creates the position filter the physics step needs.
 */
#include "controls_camera/ThirdPersonCameraMode.h"

#include <cmath>
#include <limits>

#include "controls_camera/CameraCollision.h"
#include "controls_camera/CameraManager.h"
#include "controls_camera/Config.h"
#include "controls_camera/InputManager.h"
#include "controls_camera/Math.h"
#include "engine/core/Engine.h"
#include "engine/core/Reflect.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/math/Mathf.h"
#include "engine/render/Camera.h"
#include "engine/render/DebugDraw.h"

namespace Game::Character::Modes {

using Input::InputType;
using Utils::Math;

namespace {
// The C# float.Epsilon: "any non-zero value at all".
constexpr float kTiny = std::numeric_limits<float>::denorm_min();
constexpr float kDeg2Rad = vg::math::deg2rad;
constexpr float kRad2Deg = vg::math::rad2deg;
}  // namespace

void ThirdPersonCameraMode::describe(vg::TypeBuilder<ThirdPersonCameraMode>& b) {
  b.inherit<CameraMode>();
  b.field("AutoResetTimeout", &ThirdPersonCameraMode::AutoResetTimeout)
      .field("AutoResetSpeed", &ThirdPersonCameraMode::AutoResetSpeed)
      .field("AutoReset", &ThirdPersonCameraMode::AutoReset)
      .field("LerpFromLastPos", &ThirdPersonCameraMode::LerpFromLastPos)
      .field("dbgRing", &ThirdPersonCameraMode::dbgRing)
      .field("AutoAimSensitivity", &ThirdPersonCameraMode::AutoAimSensitivity)
      .field("AutoAimDuration", &ThirdPersonCameraMode::AutoAimDuration);
}
VG_REGISTER(ThirdPersonCameraMode, "Game.Character.Modes.ThirdPersonCameraMode")

vg::Vec3 ThirdPersonCameraMode::TargetPosition() const {
  // Without a hero the last cameraTarget stands in, so the camera keeps looking at the same place.
  return Target ? Target->transform().position() : cameraTarget;
}

vg::Vec3 ThirdPersonCameraMode::TargetForward() const {
  return Target ? Target->transform().forward() : vg::Vec3::forward();
}

void ThirdPersonCameraMode::Init() {
  CameraMode::Init();
  const vg::Vec3 hero = TargetPosition();
  // When the flag is off, targetPos keeps its old value and the follow glides from there.
  if (LerpFromLastPos) targetPos = hero;
  // A camera sitting on the target has no direction to look in, hence the distance test.
  if (ViewCamera && (ViewCamera->transform().position() - cameraTarget).sqrLength() > 1e-8f)
    ViewCamera->transform().lookAt(cameraTarget);
  lastTargetPos = hero;
  targetVelocity = 0;
  targetFilter = std::make_unique<Input::PositionFilter>(10, 1.0f);
  // Fills the filter with the present position, so the follow does not start from an older or
  // empty history.
  targetFilter->Reset(hero);
  // Debug lines only for the ring: the game build must not show other tools' lines.
  if (dbgRing) vg::DebugDraw::setEnabled(true);
  resetTimeout = 0;
  autoAim = vg::engine().findObjectOfType<IAutoAim>();
  // The Ref tracks the service's lifetime, which the raw interface pointer cannot; it stays empty
  // when no service was found.
  autoAimOwner = dynamic_cast<vg::Component*>(autoAim);
  // With no earlier mode to blend from (the game's opening), the camera
  // starts where it will rest, not where the scene left it: no swoop in from
  // afar, through whatever stands between.
  const CameraManager* manager = CameraManager::Instance();
  if (manager && !manager->InTransition()) PlaceAtFollowPose();
}

void ThirdPersonCameraMode::PlaceAtFollowPose() {
  if (!Target || !ViewCamera || !config) return;
  const vg::Vec3 fwd = TargetForward();
  // Yaw is measured from +z toward +x: a hero facing +x gives half pi.
  rotX = std::atan2(fwd.x, fwd.z);
  // The config holds degrees with positive looking down, while rotY is radians with positive up. A
  // setting of 30 becomes about -0.52.
  rotY = -config->GetFloat("DefaultYRotation") * kDeg2Rad;
  vg::Vec3 dir;
  Math::ToCartesian(rotX, rotY, dir);
  vg::Transform& cam = ViewCamera->transform();
  cam.setRotation(vg::Quat::lookRotation(dir, vg::Vec3::up()));
  targetDistance = config->GetFloat("Distance");
  // The collision values are set to their unobstructed state too, so no earlier wall contact
  // carries over into the new pose.
  collisionDistance = targetDistance;
  collisionTargetDist = currCollisionTargetDist = 1.0f;
  collisionTargetVelocity = 0.0f;
  cameraTarget = targetPos + GetOffsetPos();
  cam.setPosition(cameraTarget - dir * targetDistance);
}

void ThirdPersonCameraMode::OnActivate() {
  CameraMode::OnActivate();
  if (config) config->SetCameraMode(DefaultConfiguration);
  targetVelocity = 0;
  // For the next second UpdateDir holds the camera behind the hero and overrides look input.
  activateTimeout = 1;
}

void ThirdPersonCameraMode::Reset() {
  CameraMode::Reset();
  activateTimeout = 1;
}

void ThirdPersonCameraMode::GameUpdate() {
  if (!CollideInFixedStep()) UpdateCollision();
  CameraMode::GameUpdate();
  if (!config || !targetFilter) return;
  // With neither spring nor dead zone the follow point takes the filtered position every frame,
  // without waiting for the next physics step.
  if (config->GetFloat("Spring") <= 0 && config->GetVector2("DeadZone").sqrLength() <= kTiny)
    targetPos = targetFilter->GetValue();
}

float ThirdPersonCameraMode::SpringTime() const {
  const float spring = config->GetFloat("Spring");
  const float scale = vg::Time::timeScale();
  // At time scale 0.5 a Spring of 0.4 becomes 0.2. A scale of 0 leaves the spring unchanged
  // instead of cutting the smoothing time to nothing.
  return ScaleSpringByTime() && scale != 0 ? spring * scale : spring;
}

void ThirdPersonCameraMode::SmoothFollowToward(vg::Vec3 goal) {
  // springVelocity carries the motion from one call to the next; clearing it midway would make the
  // follow jerk.
  targetPos = vg::smoothDamp(targetPos, goal, springVelocity, SpringTime(), vg::Time::deltaTime());
}

void ThirdPersonCameraMode::FixedStepUpdate() {
  if (!targetFilter || !config) return;
  // The sample goes in before the dead-zone test, so the filter stays current even while the
  // follow point rests.
  targetFilter->AddSample(TargetPosition());
  const vg::Vec3 f = targetFilter->GetValue();
  // Runs before the follow point moves, so it tests the position left by the previous step.
  if (CollideInFixedStep()) UpdateCollision();

  const vg::Vec2 dz = config->GetVector2("DeadZone");
  if (dz.sqrLength() <= kTiny) {
    SmoothFollowToward(f);
    return;
  }
  if (dbgRing) ShowRing(dz);
  // Drag the follow point just enough to put the hero back on the ellipse's edge.
  vg::Vec3 goal;
  // A false return means there is no goal, and the follow point stays where it is.
  if (DeadZoneGoal(targetPos, f, dz, goal)) SmoothFollowToward(goal);
}

void ThirdPersonCameraMode::ShowRing(vg::Vec2 dz) {
  vg::Vec3 fwd = ViewCamera ? Math::VectorXZ(ViewCamera->transform().forward()) : vg::Vec3{};
  // A camera looking straight up or down has no horizontal direction, so world forward orients the
  // ring.
  if (fwd.sqrLength() == 0) fwd = vg::Vec3::forward();
  const vg::Vec3 right = vg::cross(vg::Vec3::up(), fwd);
  const vg::Vec3 centre = targetPos + vg::Vec3::up() * 2.0f;
  constexpr int kSegments = 50;
  auto point = [&](int i) {
    const float t = 2.0f * vg::math::pi * static_cast<float>(i) / kSegments;
    // dz.x is the half-width across the view and dz.y the half-length along it; point 50 falls on
    // point 0 and closes the ring.
    return centre + right * (std::sin(t) * dz.x) + fwd * (std::cos(t) * dz.y);
  };
  for (int i = 0; i < kSegments; ++i) vg::DebugDraw::line(point(i), point(i + 1), vg::Color::red());
}

void ThirdPersonCameraMode::PostUpdate() {
  if (!InputManager || !config || !ViewCamera) return;
  // Every frame with the reset input on sets the countdown to 0.1 again, so the camera stays
  // behind the hero until a tenth of a second after release.
  if (InputManager->GetInput<bool>(InputType::Reset, false)) activateTimeout = 0.1f;
  ViewCamera->fieldOfView = config->GetFloat("FOV");
  const auto& rotate = InputManager->GetInput(InputType::Rotate);
  if (rotate.Valid && std::holds_alternative<vg::Vec2>(rotate.Value))
    RotateCamera(rotate.As<vg::Vec2>({}));
  // UpdateFollow sets the speed that UpdateYRotation reads, and UpdateDistance sets the
  // cameraTarget that UpdateDir places the camera from. UpdateAutoAim comes last because UpdateDir
  // overwrites the camera's rotation.
  UpdateFollow();
  UpdateDistance();
  UpdateYRotation();
  UpdateDir();
  UpdateAutoAim();
}

void ThirdPersonCameraMode::UpdateCollision() {
  if (!config || !ViewCamera) return;
  UpdateViewCollision(targetPos + GetOffsetPos(), config->GetFloat("Distance"));
}

void ThirdPersonCameraMode::RotateCamera(vg::Vec2 look) {
  rotationInput = look.sqrLength() > kTiny;
  // Counts the seconds since the last look input; the follow swing, pitch return and auto-reset
  // all read it.
  rotationInputTimeout += vg::Time::deltaTime();
  if (rotationInput) {
    rotationInputTimeout = 0;
    hasRotated = true;
  }
  // From the camera itself, so earlier automatic turns stay in effect.
  Math::ToSpherical(ViewCamera->transform().forward(), rotX, rotY);
  rotY += config->GetFloat("RotationSpeedY") * look.y;
  rotX += config->GetFloat("RotationSpeedX") * look.x;
  const float pitch = -rotY * kRad2Deg;
  const float yMax = config->GetFloat("RotationYMax");
  const float yMin = config->GetFloat("RotationYMin");
  // The limits are in degrees, positive down: a pitch of 95 with RotationYMax 80 sets rotY to
  // about -1.396 radians.
  if (pitch > yMax) rotY = -yMax * kDeg2Rad;
  if (pitch < yMin) rotY = -yMin * kDeg2Rad;
}

void ThirdPersonCameraMode::UpdateFollow() {
  const float dt = vg::Time::deltaTime();
  const vg::Vec3 d = targetPos - lastTargetPos;
  // Height is ignored, so falling does not count as running. The cap of five units keeps a
  // teleport from swinging the camera wildly.
  const float s = vg::math::clamp(std::sqrt(d.x * d.x + d.z * d.z), 0.0f, 5.0f);
  targetVelocity = dt > kTiny ? s / dt : 0.0f;
  const auto& move = InputManager->GetInput(InputType::Move);
  if (!move.Valid || !std::holds_alternative<vg::Vec2>(move.Value)) return;
  // Stick fully right gives a sine of 1: at 5 units a second, FollowCoef 1 and a second after the
  // last look, rotX gains 1 radian a second. Straight ahead or back gives no swing.
  const vg::Vec2 m = move.As<vg::Vec2>({});
  // sin(atan2(x, y)) is the sideways share of the stick; the clamp keeps the
  // swing off for a second after the player turned the camera.
  rotX += vg::math::clamp01(rotationInputTimeout) * targetVelocity *
          config->GetFloat("FollowCoef") * std::sin(std::atan2(m.x, m.y)) * dt * 0.2f;
}

void ThirdPersonCameraMode::UpdateDistance() {
  // A collision fraction of 1 keeps the offset point, 0 moves the target onto the head, and 0.7
  // goes 30 percent of the way there.
  cameraTarget = vg::lerp(targetPos + GetOffsetPos(), GetTargetHeadPos(),
                          1.0f - vg::math::clamp01(currCollisionTargetDist));
}

void ThirdPersonCameraMode::UpdateYRotation() {
  if (rotationInput || targetVelocity <= 0.1f) return;
  const float dt = vg::Time::deltaTime();
  float pitch = -rotY * kRad2Deg;
  // Moves a share of the remaining gap each frame. At speed 5, AutoYRotation 1, dt 0.02 and a
  // second after the last look the share is 0.1, so a pitch of 40 with default 0 becomes 36.
  pitch = vg::math::lerp(
      pitch, config->GetFloat("DefaultYRotation"),
      vg::math::clamp01(rotationInputTimeout) *
          vg::math::clamp01(targetVelocity * config->GetFloat("AutoYRotation") * dt));
  rotY = -pitch * kDeg2Rad;
}

void ThirdPersonCameraMode::UpdateDir() {
  activateTimeout -= vg::Time::deltaTime();
  // Replaces both angles, including whatever the look input added this frame.
  if (activateTimeout > 0) {
    const vg::Vec3 fwd = TargetForward();
    rotY = -config->GetFloat("DefaultYRotation") * kDeg2Rad;
    rotX = std::atan2(fwd.x, fwd.z);
  }
  vg::Vec3 dir;
  Math::ToCartesian(rotX, rotY, dir);
  // Must come before the pose is set, because it changes dir along with the angles.
  if (AutoReset) UpdateAutoReset(dir);
  vg::Transform& cam = ViewCamera->transform();
  cam.setRotation(vg::Quat::lookRotation(dir, vg::Vec3::up()));
  cam.setPosition(cameraTarget - dir * targetDistance);
  // Saved last, so the next UpdateFollow measures one frame's travel.
  lastTargetPos = targetPos;
}

void ThirdPersonCameraMode::UpdateAutoReset(vg::Vec3& dir) {
  const float dt = vg::Time::deltaTime();
  resetTimeout -= dt;
  if (rotationInputTimeout < 0.1f) resetTimeout = AutoResetTimeout;
  // Waits for the timeout, and acts only if the player has turned the camera since the last
  // completed return.
  if (resetTimeout >= 0 || !hasRotated) return;
  const vg::Vec3 fwd = TargetForward();
  const float goalYaw = std::atan2(fwd.x, fwd.z);
  const float goalPitch = -config->GetFloat("DefaultYRotation") * kDeg2Rad;
  // Yaw compared the short way round: rotX may have been turned past the seam.
  const float yawDiff = std::remainder(goalYaw - rotX, 2.0f * vg::math::pi);
  // With a goal yaw of 3.1 and rotX at -3.1 the difference is about -0.08, not 6.2, so the yaw
  // counts as arrived. This frame's turn below still runs.
  if (std::fabs(yawDiff) < 0.1f && std::fabs(goalPitch - rotY) < 0.1f) hasRotated = false;
  vg::Vec3 goal;
  Math::ToCartesian(goalYaw, goalPitch, goal);
  // Turns by a share of the angle left: dt 0.02 at speed 1 gives 0.2, so the return slows as it
  // nears the goal.
  const vg::Quat step = vg::Quat::slerp(vg::Quat::identity(), vg::Quat::fromToRotation(dir, goal),
                                        dt * AutoResetSpeed * 10);
  dir = step * dir;
  // Without this write-back the next step would start from the old angles and undo the turn.
  Math::ToSpherical(dir, rotX, rotY);
}

void ThirdPersonCameraMode::UpdateAutoAim() {
  // Tests the Ref before the raw pointer is used, since the service may have been destroyed after
  // Init.
  if (!autoAimOwner) return;
  if (!autoAim->UseAutoAim()) return;
  vg::SceneObject* target = autoAim->AutoAimTarget();
  if (target && !target->activeInHierarchy()) return;
  const bool aiming = InputManager->GetInput<bool>(InputType::Aim, false);
  // Once a pull has run its full time it does not start again until aiming stops or the target is
  // gone, leaving the player free to aim away.
  if (currentAutoAimPerformed) {
    if (!aiming || !target) {
      currentAutoAimPerformed = false;
      currentAutoAimDuration = 0;
    }
    return;
  }
  if (!aiming || !target) return;
  vg::Transform& cam = ViewCamera->transform();
  const vg::Vec3 toTarget =
      target->transform().position() + autoAim->TargetLocalOffset() - cam.position();
  // toTarget keeps its length, so a distant target pulls harder: at 20 units and a weight of 0.02
  // it adds 0.4 against 0.98 of the current direction.
  const vg::Vec3 fwd =
      vg::lerp(cam.forward(), toTarget, AutoAimSensitivity * vg::Time::deltaTime());
  if (fwd.sqrLength() > 1e-8f) cam.setRotation(vg::Quat::lookRotation(fwd, vg::Vec3::up()));
  currentAutoAimDuration += vg::Time::deltaTime();
  if (currentAutoAimDuration >= AutoAimDuration) currentAutoAimPerformed = true;
}

}  // namespace Game::Character::Modes
