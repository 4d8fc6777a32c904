/*
 * Connects a hero's setup helper to the camera, the swap listeners and the on-screen controls, and
 * exchanges model objects inside a hero. SetUpManagers and SetUpUI both resolve the helper's
 * parts, find the UI root and notify the listeners; SetUpUI then lends the default hero's UI
 * references to the new hero and shows the buttons that fit it. The two model switches share
 * ReplaceModel, which copies the pose, moves the hand placeholders and destroys the old model. No
 * state is kept between calls.
 */
#include "player/PlayerSetuper.h"

#include <algorithm>
#include <string>

#include "controls_camera/CameraManager.h"
#include "controls_camera/ControlsPanelManager.h"
#include "economy/StatsManager.h"
#include "engine/anim/Animator.h"
#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Transform.h"
#include "player/AnimationController.h"
#include "player/IPlayerSwapListener.h"
#include "player/Player.h"
#include "player/PlayerSetuperHelper.h"

using Game::GlobalComponent::ControlsPanelManager;
using Game::GlobalComponent::ControlsType;

namespace {

// Accepts null so that the result of a find can be passed in directly.
void setActive(vg::Transform* t, bool active) {
  if (t) t->object().setActive(active);
}

void showAll(const std::vector<vg::Ref<vg::SceneObject>>& objects, bool active) {
  for (const auto& o : objects)
    if (o) o->setActive(active);
}

// Moves a placeholder from one hand to the other model's hand, keeping its local pose.
void movePlaceholder(vg::Transform* fromHand, vg::Transform* toHand, const char* name) {
  // A missing hand or placeholder makes this a no-op, so models without one of the placeholders
  // can be swapped too.
  if (!fromHand || !toHand) return;
  vg::Transform* placeholder = fromHand->find(name);
  if (!placeholder) return;
  // Read before the re-parenting and written back after it. A placeholder offset by (0, 0.1, 0)
  // from the old hand gets the same offset from the new one, wherever that hand is.
  const vg::Vec3 pos = placeholder->localPosition();
  const vg::Quat rot = placeholder->localRotation();
  const vg::Vec3 scale = placeholder->localScale();
  placeholder->setParent(toHand, false);
  placeholder->setLocalPosition(pos);
  placeholder->setLocalRotation(rot);
  placeholder->setLocalScale(scale);
}

}  // namespace

vg::SceneObject* PlayerSetuper::UIRoot(vg::SceneObject* UIGO) {
  // A given root wins over the lookup by name. The result can be null, and listeners receive it as
  // it is.
  if (UIGO) return UIGO;
  return vg::Engine::hasCurrent() ? vg::engine().find(DefaultUIRoot) : nullptr;
}

void PlayerSetuper::SetUpManagers(PlayerSetuperHelper& helper, vg::SceneObject* UIGO) {
  // Fills PlayerScript if it is empty, which the camera step below reads.
  helper.ResolveParts();
  vg::SceneObject* ui = UIRoot(UIGO);
  if (auto* camera = Game::Character::CameraManager::Instance())
    if (Player* player = helper.PlayerScript.get()) camera->SetCameraTarget(&player->object());
  for (auto* listener : IPlayerSwapListener::Listeners()) listener->OnSetUpManagers(helper, ui);
}

void PlayerSetuper::SetUpUI(PlayerSetuperHelper& helper, PlayerSetuperHelper& defaultHelper,
                            vg::SceneObject* UIGO) {
  helper.ResolveParts();
  defaultHelper.ResolveParts();
  vg::SceneObject* ui = UIRoot(UIGO);
  for (auto* listener : IPlayerSwapListener::Listeners())
    listener->OnSetUpUI(helper, defaultHelper, ui);

  AnimationController* am = helper.AnimationController.get();
  const AnimationController* defaultAm = defaultHelper.AnimationController.get();
  if (am && defaultAm) {
    // On a return to the default hero both are the same controller and there is nothing to copy.
    if (am != defaultAm) {
      am->SprintButton = defaultAm->SprintButton;
      am->ShootRopeButtons = defaultAm->ShootRopeButtons;
      am->FlyInputs = defaultAm->FlyInputs;
    }
    // Must follow the copy, since the lists shown or hidden are the ones just taken from the
    // default hero, while the flags are the new hero's.
    showAll(am->ShootRopeButtons, helper.Rope);
    showAll(am->FlyInputs, helper.SuperFly);
  }

  Player* player = helper.PlayerScript.get();
  const Player* defaultPlayer = defaultHelper.PlayerScript.get();
  // The displays belong to the scene's UI, so the new hero takes over the default hero's
  // references. Stamina is copied only if both have Stats.
  if (player && defaultPlayer && player != defaultPlayer) {
    player->Health.StatDisplay = defaultPlayer->Health.StatDisplay;
    if (player->Stats() && defaultPlayer->Stats())
      player->Stats()->stamina.StatDisplay = defaultPlayer->Stats()->stamina.StatDisplay;
  }

  // The count picks between two buttons: with 0 panels GetInButton shows and Transformation is
  // hidden, with 1 or more it is the reverse.
  const int n = static_cast<int>(helper.TransformationControlsPanels.size());
  if (ui) {
    setActive(ui->transform().find(TransformationButtonPath), n > 0);
    setActive(ui->transform().find(GetInButtonPath), n < 1);
  }
  if (auto* panels = ControlsPanelManager::Instance()) {
    const auto& listed = helper.TransformationControlsPanels;
    for (ControlsType type : allControlsPanels) {
      vg::Transform* panel = panels->GetControlPanel(type);
      if (!panel) continue;
      // GetOutButton depends on the count alone, Transformation also on this panel being listed.
      // With only Car listed, the Car panel shows Transformation and the Moto panel shows neither;
      // with an empty list each panel found shows GetOutButton. A type visited twice just gets the
      // same state again.
      const bool inList = std::find(listed.begin(), listed.end(), type) != listed.end();
      setActive(panel->find("Transformation"), n >= 1 && inList);
      setActive(panel->find("GetOutButton"), n < 1);
    }
  }
}

vg::SceneObject* PlayerSetuper::ReplaceModel(const vg::SceneObject& prefab, vg::SceneObject& old) {
  vg::Transform& oldT = old.transform();
  // Created under the old model's parent first, so the local pose copied next means the same for
  // both.
  vg::SceneObject* model = vg::engine().instantiate(prefab, oldT.parent());
  vg::Transform& t = model->transform();
  t.setLocalPosition(oldT.localPosition());
  t.setLocalRotation(oldT.localRotation());
  t.setLocalScale(oldT.localScale());
  model->setName(prefab.name());

  // The hand paths start at each model's root, so both models need the same bone names. The
  // placeholders are children of the old model and must move before it is destroyed.
  vg::Transform* oldRight = oldT.find(RightHandPath);
  vg::Transform* newRight = t.find(RightHandPath);
  movePlaceholder(oldRight, newRight, "WeaponsPlaceholder");
  movePlaceholder(oldRight, newRight, "HookPlaceholder");
  movePlaceholder(oldT.find(LeftHandPath), t.find(LeftHandPath), "LeftWeaponsPlaceholder");
  // The renderer has no per-renderer shadow, motion-vector or probe switches,
  // so the skinned renderers' settings are left as they are.
  vg::engine().destroy(&old);
  return model;
}

vg::SceneObject* PlayerSetuper::SwitchModel(PlayerSetuperHelper& helper,
                                            const vg::SceneObject& newModelPrefab,
                                            vg::SceneObject& oldModelInstance) {
  helper.ResolveParts();
  vg::SceneObject* model = ReplaceModel(newModelPrefab, oldModelInstance);
  if (AnimationController* am = helper.AnimationController.get()) {
    am->CharacterModel = model;
    // The root animator finds its bones on the new model.
    vg::Animator* animator = am->MainAnimator.get();
    // An unset MainAnimator falls back to the one on the controller's own object. Rebinding waits
    // until the new model is in place and the old hands are emptied.
    if (!animator) animator = am->object().getComponent<vg::Animator>();
    if (animator) animator->rebind();
  }
  if (Player* player = helper.PlayerScript.get()) player->SetRootModel(model);
  return model;
}

vg::SceneObject* PlayerSetuper::SwitchTransformationModel(
    PlayerSetuperHelper& helper, const vg::SceneObject& NewTransformationModel,
    vg::SceneObject& OldTransformationModel) {
  helper.ResolveParts();
  // The car-robot keeps its own model reference; it is set when the car-robot
  // is built into the hero.
  return ReplaceModel(NewTransformationModel, OldTransformationModel);
}
