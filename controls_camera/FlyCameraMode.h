#pragma once
// Follows the flying or gliding hero like the vehicle camera, tilting with
// the flight path instead of settling to a fixed pitch. Its configuration is
// reloaded at every start, so a flight always begins in "Default".
#include "controls_camera/VehicleCameraMode.h"

namespace Game::Character::Modes {

class FlyCameraMode : public VehicleCameraMode {
  VG_TYPE(FlyCameraMode)
 public:
  Game::Character::Modes::Type Type() const override { return Modes::Type::Fly; }
  void Init() override;
  void GameUpdate() override;
  void FixedStepUpdate() override;
  void PostUpdate() override;

 protected:
  float GoalPitch() const override;
  bool LimitAutoTurnPitch() const override { return false; }
  float SideTurnBoost(float) const override { return 1.0f; }
};

}  // namespace Game::Character::Modes
