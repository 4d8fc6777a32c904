#pragma once
// The one confirmation dialog of the game: a header, a message, yes and no.
// It pauses the game while it shows (unless the game was paused already) and
// waits while CanShow is cleared (the death screen clears it).
#include <functional>
#include <string>

#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/ui/Button.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiImage.h"

class UniversalYesNoPanel : public vg::Component {
  VG_TYPE(UniversalYesNoPanel)
 public:
  vg::Ref<vg::SceneObject> Content;  // the dialog root
  vg::Ref<vg::SceneObject> HeaderContent;
  vg::Ref<vg::Text> HeaderText;
  vg::Ref<vg::Text> MessageText;
  vg::Ref<vg::Button> YesButton;
  vg::Ref<vg::Button> NoButton;
  // Sprite names for the two buttons; the dead hero is offered an advert or a money loss.
  std::string yesSprite;
  std::string noSprite;
  std::string ShowAdsSprite;
  std::string LoseMoneySprite;

  static inline bool CanShow = true;

  static UniversalYesNoPanel* Instance();

  void awake() override;
  void update() override;
  void onDestroy() override;

  // A second offer while one is shown or waiting answers the first one's no
  // action (refused), then takes its place.
  void DisplayOffer(const std::string& header, const std::string& message,
                    std::function<void()> onYesAction, std::function<void()> onNoAction,
                    bool disableYesBitton);
  void DisplayOffer(const std::string& message, std::function<void()> onYesAction);
  void YesClick();
  void NoClick();
  void HidePanel();

  bool IsShown() const;
  bool IsPending() const { return pendingShow; }
  bool TimeWasFrozen() const { return timeWasFrozen; }

 private:
  void Show();

  std::function<void()> currentYesAction;
  std::function<void()> currentNoAction;
  bool timeWasFrozen = false;
  bool pendingShow = false;
  bool offered = false;  // an offer is shown or waiting for CanShow

  static inline vg::Ref<UniversalYesNoPanel> instance_;
};
