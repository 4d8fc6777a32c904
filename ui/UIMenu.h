#pragma once
// The main menu's actions: a new game and leaving the game, both asked
// through the confirmation dialog first.
#include "engine/anim/Animator.h"
#include "engine/core/Component.h"
#include "engine/core/Object.h"

class MenuPanelManager;
class LoadSceneController;
class UniversalYesNoPanel;

class UIMenu : public vg::Component {
  VG_TYPE(UIMenu)
 public:
  vg::Ref<MenuPanelManager> PanelManager;
  vg::Ref<LoadSceneController> SceneController;  // set to load "Game"
  vg::Ref<vg::Animator> LoadingPanel;
  vg::Ref<vg::SceneObject> AdLoading;   // shown while the first advert loads
  vg::Ref<UniversalYesNoPanel> Dialog;  // empty: the registered dialog

  void awake() override;

  void StartNewGame();
  void CloseApplication();
  void ShowBanner() {}
  void HideBanner() {}
  void AdLoad();

 private:
  UniversalYesNoPanel* TheDialog() const;
};
