#pragma once
// The privacy gate: the whole of the first scene. Until the player has
// accepted the privacy policy once, the game does not go on to the menu.
#include <string>

#include "engine/core/Component.h"

class PrivacyPolicyManager : public vg::Component {
  VG_TYPE(PrivacyPolicyManager)
 public:
  // A plain preference int (not a profile key): 1 once accepted.
  std::string privacyPolicyAcceptedKey = "PrivacyPolicyAcceptedKey";
  std::string mainSceneName = "Menu";
  std::string policyLink = "https://vigil-game.example/privacy";

  void awake() override;

  void AcceptButtonClicked();
  void ShowPrivatePolicyClicked();
  void LoadMainScene();
  // Leaves without accepting: to the background on newer systems, else quit.
  void CloseButtonClicked();

  class PrivacyPolicyPrefs {
   public:
    static bool GetBool(const std::string& key);
    static void SetBool(const std::string& key, bool state);
  };
};
