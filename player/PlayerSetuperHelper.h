#pragma once
// Describes one hero model, on the model's root: its parts, the camera mode
// and camera collision set it wants, which power buttons it shows and on
// which vehicle control panels it shows its transformation button.
#include <string>
#include <vector>

#include "controls_camera/CameraMode.h"
#include "controls_camera/ControlsType.h"
#include "engine/core/Component.h"
#include "engine/core/Object.h"

class AnimationController;
class IWeaponController;
class Player;
class PlayerInitializer;

class PlayerSetuperHelper : public vg::Component {
  VG_TYPE(PlayerSetuperHelper)
 public:
  // Designer fields; empty part references are found under the model root.
  vg::Ref<::Player> PlayerScript;
  vg::Ref<vg::Component> WeaponController;  // the model's weapon controller
  vg::Ref<::AnimationController> AnimationController;
  vg::Ref<PlayerInitializer> Initializer;
  Game::Character::Modes::Type CameraModeType = Game::Character::Modes::Type::ThirdPerson;
  std::string CollisionConfigName = "Default";  // camera collision set
  bool Rope = false;
  bool SuperFly = false;
  bool SuperKick = false;
  // Vehicle panels that show this model's transformation button; empty for
  // models that do not transform.
  std::vector<Game::GlobalComponent::ControlsType> TransformationControlsPanels;

  // Fills the empty part references from the model (inactive parts included).
  void ResolveParts();
  IWeaponController* GetWeaponController() const;
  bool IsTransforming() const { return !TransformationControlsPanels.empty(); }
};
