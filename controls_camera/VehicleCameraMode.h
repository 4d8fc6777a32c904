#pragma once
// Follows a driven vehicle: the player turns it with the right stick, and
// once the player leaves it alone at speed it swings behind the direction of
// travel by itself and pulls back with speed (twice "Distance" from 33.3 m/s
// with "SpeedRollback" 0.03). Parameters from its CarConfig.
#include <memory>

#include "controls_camera/CameraMode.h"
#include "controls_camera/PositionFilter.h"
#include "engine/math/Vec2.h"

namespace Game::Character::Modes {

class VehicleCameraMode : public CameraMode {
  VG_TYPE(VehicleCameraMode)
 public:
  bool LerpFromLastPos = true;  // restart the follow point at the target when the mode starts
  bool dbgRing = false;         // development aid: the dead zone's ring (not drawn here)

  Game::Character::Modes::Type Type() const override { return Modes::Type::ThirdPersonVehicle; }
  void Init() override;
  void OnActivate() override;
  void Reset() override;
  void GameUpdate() override;
  void FixedStepUpdate() override;
  void PostUpdate() override;

  void RotateCamera(vg::Vec2 look);

  // Read-outs for tests and the debug panel.
  float Yaw() const { return rotX; }
  float Pitch() const { return rotY; }
  vg::Vec3 TargetVelocity() const { return targetVelocity; }
  vg::Vec3 FollowPoint() const { return targetPos; }
  float RollbackDistance() const { return rollbackDistance; }
  float AutoRotSpeed() const { return autoRotSpeed; }
  bool AutoTurning() const { return autoCameraVelocityTurn; }

 protected:
  // The pitch the camera settles to, radians.
  virtual float GoalPitch() const;
  // The vehicle limits the pitch after its automatic turns too.
  virtual bool LimitAutoTurnPitch() const { return true; }
  virtual float SideTurnBoost(float angle) const { return angle > 90.0f && angle < 110.0f ? 1.05f : 1.0f; }

  void UpdateCollision();
  void UpdateDistance();
  void UpdateDir();
  void UpdateAutoReset();
  void FollowDeadZone(vg::Vec3 filtered, vg::Vec2 deadZone);
  bool HasDeadZone() const;
  vg::Vec3 TargetPosition() const;
  float TargetHeading() const;
  vg::Vec3 FilteredVelocity() const { return velocityFilter ? velocityFilter->GetValue() : vg::Vec3::zero(); }

  bool rotationInput = false;
  float rotationInputTimeout = 0;
  float rotX = 0;  // yaw
  float rotY = 0;  // pitch, positive up
  vg::Vec3 targetVelocity;  // m/s
  float rollbackDistance = 0;  // extra distance at speed
  vg::Vec3 targetPos;
  vg::Vec3 lastTargetPos;
  vg::Vec3 springVelocity;
  float activateTimeout = 0;
  float resetTimeout = 0;
  std::unique_ptr<Game::Character::Input::PositionFilter> targetFilter;
  std::unique_ptr<Game::Character::Input::PositionFilter> velocityFilter;
  bool autoCameraVelocityTurn = false;
  float autoRotSpeed = 0;  // degrees per second
};

}  // namespace Game::Character::Modes
