#pragma once
// Circles slowly about the dead hero at a fixed downward angle, pushed in by
// walls when its configuration asks for collision.
#include "controls_camera/CameraMode.h"

namespace Game::Character::Modes {

class DeadCameraMode : public CameraMode {
  VG_TYPE(DeadCameraMode)
 public:
  Game::Character::Modes::Type Type() const override { return Modes::Type::Dead; }
  void Init() override;
  void OnActivate() override;
  void PostUpdate() override;

  float Yaw() const { return rotX; }

 private:

  float rotX = 0;
  float rotY = 0;
  float angle = 0;  // this frame's yaw step
};

}  // namespace Game::Character::Modes
