/*
 * Puts a confirmation in front of the menu's two irreversible actions. StartNewGame and
 * CloseApplication take the dialog from TheDialog and hand it a callback, so the real work happens
 * later, when the player answers yes. Without a dialog they log an error and do nothing.
 */
#include "ui/UIMenu.h"

#include "core/BaseProfile.h"
#include "core/LoadSceneController.h"
#include "core/MenuPanelManager.h"
#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/core/Reflect.h"
#include "engine/core/SceneObject.h"
#include "engine/platform/Platform.h"
#include "ui/UniversalYesNoPanel.h"

void UIMenu::describe(vg::TypeBuilder<UIMenu>& b) {
  b.field("PanelManager", &UIMenu::PanelManager)
      .field("SceneController", &UIMenu::SceneController)
      .field("LoadingPanel", &UIMenu::LoadingPanel)
      .field("AdLoading", &UIMenu::AdLoading)
      .field("Dialog", &UIMenu::Dialog);
  b.method("StartNewGame", &UIMenu::StartNewGame)
      .method("CloseApplication", &UIMenu::CloseApplication)
      .method("ShowBanner", &UIMenu::ShowBanner)
      .method("HideBanner", &UIMenu::HideBanner)
      .method("AdLoad", &UIMenu::AdLoad);
}
VG_REGISTER(UIMenu, "UIMenu")

void UIMenu::awake() {
  // No advertising service in this build: nothing to wait for, the overlay stays hidden.
  if (vg::SceneObject* overlay = AdLoading.get()) overlay->setActive(false);
}

void UIMenu::AdLoad() {
  if (vg::SceneObject* overlay = AdLoading.get()) overlay->setActive(false);
}

UniversalYesNoPanel* UIMenu::TheDialog() const {
  // The assigned dialog wins over the registered one. The fallback can be null too, which both
  // callers check.
  if (UniversalYesNoPanel* d = Dialog.get()) return d;
  return UniversalYesNoPanel::Instance();
}

void UIMenu::StartNewGame() {
  UniversalYesNoPanel* dialog = TheDialog();
  if (!dialog) {
    vg::log::error("UIMenu: no UniversalYesNoPanel in the scene; a new game is not started",
                   &object());
    return;
  }
  // The answer may come after this menu is gone, so the callback holds a Ref and tests it instead
  // of capturing the raw pointer.
  vg::Ref<UIMenu> self = this;
  dialog->DisplayOffer(
      "START A NEW GAME?", "All progress will be lost.",
      [self] {
        UIMenu* menu = self.get();
        if (!menu) return;
        // The reset comes before Load on both paths, so loading is not started with the old
        // progress still in place. Without a panel manager the profile is cleared directly and no
        // loading panel opens.
        if (MenuPanelManager* pm = menu->PanelManager.get()) {
          pm->ResetSaves();
          if (vg::Animator* loading = menu->LoadingPanel.get()) pm->OpenPanel(loading);
        } else {
          BaseProfile::ClearBaseProfileWithoutSystemSettings();
        }
        if (LoadSceneController* loader = menu->SceneController.get()) loader->Load();
      },
      nullptr, false);
}

void UIMenu::CloseApplication() {
  UniversalYesNoPanel* dialog = TheDialog();
  if (!dialog) {
    vg::log::error("UIMenu: no UniversalYesNoPanel in the scene; the game is not closed",
                   &object());
    return;
  }
  // No refusal action is given, so a no only hides the dialog. The yes callback captures nothing
  // and therefore works even if this menu no longer exists.
  dialog->DisplayOffer(
      "EXIT GAME", "Are you sure?", [] { vg::platform().quit(); }, nullptr, false);
}
