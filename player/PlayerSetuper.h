#pragma once
// Re-wires the scene to a newly spawned hero model: the managers (camera
// target and the parts that follow the hero) and the on-screen controls and
// displays. SwitchModel and SwitchTransformationModel are authoring tools
// that put a new mesh model into a hero template.
#include <array>

#include "controls_camera/ControlsType.h"

namespace vg {
class SceneObject;
}
class PlayerSetuperHelper;

class PlayerSetuper {
 public:
  // Name of the scene's UI root, used when no root is given.
  static constexpr const char* DefaultUIRoot = "UI";
  static constexpr const char* TransformationButtonPath =
      "Canvas/Game/Controls/Character/OnGroundControls/Transformation";
  static constexpr const char* GetInButtonPath =
      "Canvas/Game/Controls/Character/OnGroundControls/GetInButton";
  static constexpr const char* RightHandPath =
      "metarig/hips/spine/chest/shoulder.R/upper_arm.R/forearm.R/hand.R";
  static constexpr const char* LeftHandPath =
      "metarig/hips/spine/chest/shoulder.L/upper_arm.L/forearm.L/hand.L";

  // Mech is listed twice, as the panels always were.
  static constexpr std::array<Game::GlobalComponent::ControlsType, 6> allControlsPanels{
      Game::GlobalComponent::ControlsType::Moto,   Game::GlobalComponent::ControlsType::Car,
      Game::GlobalComponent::ControlsType::Copter, Game::GlobalComponent::ControlsType::Mech,
      Game::GlobalComponent::ControlsType::Mech,   Game::GlobalComponent::ControlsType::Tank};

  // UIGO null: the scene's UI root.
  static void SetUpManagers(PlayerSetuperHelper& playerSetupHelperInstance,
                            vg::SceneObject* UIGO = nullptr);
  static void SetUpUI(PlayerSetuperHelper& playerSetupHelperInstance,
                      PlayerSetuperHelper& defaultHelper, vg::SceneObject* UIGO = nullptr);

  // The new model goes under the old one's parent at its pose, takes over the
  // hand placeholders and replaces the old model, which is destroyed.
  // Returns the new model (null when a part is missing).
  static vg::SceneObject* SwitchModel(PlayerSetuperHelper& playerSetupHelperInstance,
                                      const vg::SceneObject& newModelPrefab,
                                      vg::SceneObject& oldModelInstance);
  static vg::SceneObject* SwitchTransformationModel(PlayerSetuperHelper& playerSetupHelperInstance,
                                                    const vg::SceneObject& NewTransformationModel,
                                                    vg::SceneObject& OldTransformationModel);

 private:
  static vg::SceneObject* UIRoot(vg::SceneObject* UIGO);
  static vg::SceneObject* ReplaceModel(const vg::SceneObject& prefab, vg::SceneObject& old);
};
