#pragma once
// The shop's preview: glides to a fixed viewpoint 2 m beside the shown item,
// 1 % of the remaining way per frame. Has no configuration.
#include "controls_camera/CameraMode.h"

namespace Game::Character::Modes {

class ShopCameraMode : public CameraMode {
  VG_TYPE(ShopCameraMode)
 public:
  float CameraSpeed = 0.01f;  // per-frame share of the way, not scaled by time

  Game::Character::Modes::Type Type() const override { return Modes::Type::Shop; }
  void Init() override;
  void SetCameraTarget(vg::SceneObject* target) override;
  void SetCameraConfigMode(const std::string&) override {}
  void GameUpdate() override;

  vg::SceneObject* PositionFinder() const { return positionFinder.get(); }

 private:
  void PositionFinderInit();

  vg::Ref<vg::SceneObject> positionFinder;
};

}  // namespace Game::Character::Modes
