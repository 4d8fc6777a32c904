#pragma once
// Desktop development aid: an unbound camera moved with W, A, S, D and
// turned with the mouse while the cursor is locked.
#include "controls_camera/CameraMode.h"
#include "engine/math/Vec2.h"

namespace Game::Character::Modes {

class DebugCameraMode : public CameraMode {
  VG_TYPE(DebugCameraMode)
 public:
  Game::Character::Modes::Type Type() const override { return Modes::Type::Debug; }
  void Init() override;
  void OnActivate() override;
  void PostUpdate() override;

  // look in mouse units; no pitch limits.
  void RotateCamera(vg::Vec2 look);

 private:
  float rotX = 0;
  float rotY = 0;
};

}  // namespace Game::Character::Modes
