#pragma once
// The hero's camera on foot: an orbit behind and above the hero, turned by
// the look input, trailing a smoothed follow point (optionally with a dead
// zone), swinging after a sideways-running hero, sinking back to the default
// pitch while moving, returning behind the hero after a pause, pushed in by
// walls, and pulled toward the auto-aim target when aiming starts.
#include <memory>

#include "controls_camera/CameraMode.h"
#include "controls_camera/IAutoAim.h"
#include "controls_camera/PositionFilter.h"
#include "engine/math/Vec2.h"

namespace Game::Character::Modes {

class ThirdPersonCameraMode : public CameraMode {
  VG_TYPE(ThirdPersonCameraMode)
 public:
  float AutoResetTimeout = 1.0f;  // seconds without look input before returning behind the hero
  float AutoResetSpeed = 1.0f;
  bool AutoReset = true;
  bool LerpFromLastPos = true;  // restart the follow point at the hero when the mode starts
  bool dbgRing = false;         // draw the dead zone as a red ring
  float AutoAimSensitivity = 1.0f;
  float AutoAimDuration = 0.2f;  // seconds

  Game::Character::Modes::Type Type() const override { return Modes::Type::ThirdPerson; }
  void Init() override;
  void OnActivate() override;
  void Reset() override;
  void GameUpdate() override;
  void FixedStepUpdate() override;
  void PostUpdate() override;

  void RotateCamera(vg::Vec2 look);
  // Puts the camera straight at its resting pose behind the hero: the
  // follow distance and the default pitch, with an unobstructed view.
  void PlaceAtFollowPose();

  // Read-outs for tests and the debug panel.
  vg::Vec3 FollowPoint() const { return targetPos; }
  float Yaw() const { return rotX; }
  float Pitch() const { return rotY; }
  bool AutoAimPerformed() const { return currentAutoAimPerformed; }

 protected:
  // The big variant collides in the physics step and smooths without the time scale.
  virtual bool CollideInFixedStep() const { return false; }
  virtual bool ScaleSpringByTime() const { return true; }

  void UpdateCollision();
  void UpdateFollow();
  void UpdateDistance();
  void UpdateYRotation();
  void UpdateDir();
  void UpdateAutoReset(vg::Vec3& dir);
  void UpdateAutoAim();
  vg::Vec3 TargetPosition() const;
  vg::Vec3 TargetForward() const;
  float SpringTime() const;
  void SmoothFollowToward(vg::Vec3 goal);
  void ShowRing(vg::Vec2 deadZone);

  bool rotationInput = false;
  float rotationInputTimeout = 0;
  bool hasRotated = false;
  float rotX = 0;  // yaw
  float rotY = 0;  // pitch, positive up
  float targetVelocity = 0;
  vg::Vec3 targetPos;
  vg::Vec3 lastTargetPos;
  vg::Vec3 springVelocity;
  float activateTimeout = 0;
  float resetTimeout = 0;
  std::unique_ptr<Game::Character::Input::PositionFilter> targetFilter;
  float currentAutoAimDuration = 0;
  bool currentAutoAimPerformed = false;
  // The aiming service, looked up at Init; the Ref notices its destruction.
  IAutoAim* autoAim = nullptr;
  vg::Ref<vg::Component> autoAimOwner;
};

}  // namespace Game::Character::Modes
