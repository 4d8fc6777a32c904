/*
 * Keeps at most one panel current and moves between panels by deactivating the old object,
 * activating the new one and setting its animator flag. start shows the first panel, OpenPanel
 * goes to a given one and SwitchPanel toggles. They share _currentPanelAnimator, which changes
 * only after the old panel is closed. The other public methods are menu actions passed on to the
 * profile, the log or the platform.
 */
#include "core/MenuPanelManager.h"

#include "core/BaseProfile.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/core/Reflect.h"
#include "engine/platform/Platform.h"

void MenuPanelManager::describe(vg::TypeBuilder<MenuPanelManager>& b) {
  b.field("FirstOpen", &MenuPanelManager::FirstOpen)
      .field("StorePagePrefix", &MenuPanelManager::StorePagePrefix)
      .field("PackageIdentifier", &MenuPanelManager::PackageIdentifier)
      .field("MakerPage", &MenuPanelManager::MakerPage);
  b.method("OpenPanel", &MenuPanelManager::OpenPanel)
      .method("SwitchPanel", &MenuPanelManager::SwitchPanel)
      .method("ResetSaves", &MenuPanelManager::ResetSaves)
      .method("RewardedAd", &MenuPanelManager::RewardedAd)
      .method("RateUs", &MenuPanelManager::RateUs)
      .method("MoreGames", &MenuPanelManager::MoreGames)
      .method("ExitApplication", &MenuPanelManager::ExitApplication);
}
VG_REGISTER(MenuPanelManager, "MenuPanelManager")

void MenuPanelManager::SetOpen(vg::Animator* panel, bool open) {
  // A panel without a bound controller still switches; only its animation is skipped.
  if (panel->isInitialized() && panel->hasController()) panel->setBool(AnimKey, open);
}

void MenuPanelManager::ClosePanel(vg::Animator* panel) {
  SetOpen(panel, false);
  panel->object().setActive(false);
}

void MenuPanelManager::PlayClick() {
  // The click is optional: without an enabled audio source on this object the switch is silent.
  if (auto* click = getComponent<vg::AudioSource>(); click && click->isActiveAndEnabled())
    click->play();
}

void MenuPanelManager::start() {
  // If a panel was opened before start, OpenPanel receives the current one and returns at once, so
  // that choice survives.
  if (FirstOpen && !_currentPanelAnimator)
    OpenPanel(FirstOpen.get());
  else
    OpenPanel(_currentPanelAnimator.get());
}

void MenuPanelManager::OpenPanel(vg::Animator* panel) {
  // Reopening the current panel changes nothing and plays no click, whereas SwitchPanel would
  // close it.
  if (!panel || panel == _currentPanelAnimator.get()) return;
  if (vg::Animator* current = _currentPanelAnimator.get()) ClosePanel(current);
  // SetOpen skips an animator that is not initialised, so the object is activated before the flag
  // is set.
  panel->object().setActive(true);
  SetOpen(panel, true);
  _currentPanelAnimator = panel;
  PlayClick();
}

void MenuPanelManager::SwitchPanel(vg::Animator* panel) {
  if (!panel) return;
  vg::Animator* current = _currentPanelAnimator.get();
  if (panel == current) {
    // When the current panel is FirstOpen itself, it is closed and opened again in the same call
    // and stays current.
    ClosePanel(current);
    if (vg::Animator* first = FirstOpen.get()) {
      first->object().setActive(true);
      SetOpen(first, true);
      _currentPanelAnimator = first;
    } else {
      // Without FirstOpen no panel is current, and the next OpenPanel has nothing to close.
      _currentPanelAnimator.reset();
    }
  } else {
    if (current) ClosePanel(current);
    // Shown panels play their open animation: "Open" false would shrink them away.
    panel->object().setActive(true);
    SetOpen(panel, true);
    _currentPanelAnimator = panel;
  }
  PlayClick();
}

void MenuPanelManager::ResetSaves() {
  BaseProfile::ClearBaseProfileWithoutSystemSettings();
}

void MenuPanelManager::RewardedAd(std::string rewardtype) {
  // The advertising front-end is not part of this build yet: nothing is offered.
  vg::log::warning("Rewarded video (" + rewardtype + ") is not available", &object());
}

void MenuPanelManager::RateUs() {
  // Joined without a separator, so the prefix must end exactly where the identifier begins.
  vg::platform().openUrl(StorePagePrefix + PackageIdentifier);
}

void MenuPanelManager::MoreGames() {
  vg::platform().openUrl(MakerPage);
}

void MenuPanelManager::ExitApplication() {
  vg::platform().quit();
}
