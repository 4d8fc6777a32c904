#pragma once
// Switches the menu's and the HUD's panels: one panel is current; opening
// another closes it. A panel is a UI object with an animator whose "Open"
// flag plays its open and close animations.
#include <string>

#include "engine/anim/Animator.h"
#include "engine/core/Component.h"

class MenuPanelManager : public vg::Component {
  VG_TYPE(MenuPanelManager)
 public:
  vg::Ref<vg::Animator> FirstOpen;  // opened at start
  // Settings: where RateUs and MoreGames send the player.
  std::string StorePagePrefix = "https://play.google.com/store/apps/details?id=";
  std::string PackageIdentifier = "com.vigil.game";
  std::string MakerPage = "https://play.google.com/store/apps/developer?id=Vigil+Games";

  static constexpr const char* AnimKey = "Open";

  void start() override;

  void OpenPanel(vg::Animator* panel);
  // A toggle: the current panel goes back to FirstOpen, any other one opens.
  void SwitchPanel(vg::Animator* panel);
  vg::Animator* GetCurrentPanel() const { return _currentPanelAnimator.get(); }

  void ResetSaves();
  void RewardedAd(std::string rewardtype);
  void RateUs();
  void MoreGames();
  void ExitApplication();

 private:
  void ClosePanel(vg::Animator* panel);
  void PlayClick();
  static void SetOpen(vg::Animator* panel, bool open);

  vg::Ref<vg::Animator> _currentPanelAnimator;
};
