#pragma once
// First-person view from the target's eyes. The target's body is hidden
// (when the configuration says so) only from 1 s after activation, so the
// blend into the view never shows a headless hero, and shown again on leaving.
#include "controls_camera/CameraMode.h"
#include "engine/math/Vec2.h"

namespace Game::Character::Modes {

class FPSCameraMode : public CameraMode {
  VG_TYPE(FPSCameraMode)
 public:
  Game::Character::Modes::Type Type() const override { return Modes::Type::FPS; }
  void Init() override;
  void OnActivate() override;
  void OnDeactivate() override;
  void SetCameraTarget(vg::SceneObject* target) override;
  void Reset() override;
  void PostUpdate() override;

  void RotateCamera(vg::Vec2 look);
  bool TargetHidden() const { return targetHide; }

 private:
  vg::Vec3 EyePosition() const;
  void PlaceAtEyes();
  void UpdateDir();

  float rotX = 0;
  float rotY = 0;
  bool targetHide = false;
  float activateTimeout = 0;
};

}  // namespace Game::Character::Modes
