/*
 * Decides whether the player passes on to the main scene, based on one stored preference int. On
 * waking, a stored 1 loads mainSceneName at once; otherwise the scene stays and waits for its
 * buttons. Accepting stores the 1 and loads the scene, while closing leaves without storing
 * anything.
 */
#include "ui/PrivacyPolicyManager.h"

#include "engine/core/Engine.h"
#include "engine/core/Reflect.h"
#include "engine/core/SceneManager.h"
#include "engine/platform/Platform.h"
#include "engine/prefs/PrefStore.h"

void PrivacyPolicyManager::describe(vg::TypeBuilder<PrivacyPolicyManager>& b) {
  b.field("privacyPolicyAcceptedKey", &PrivacyPolicyManager::privacyPolicyAcceptedKey)
      .field("mainSceneName", &PrivacyPolicyManager::mainSceneName)
      .field("policyLink", &PrivacyPolicyManager::policyLink);
  b.method("AcceptButtonClicked", &PrivacyPolicyManager::AcceptButtonClicked)
      .method("ShowPrivatePolicyClicked", &PrivacyPolicyManager::ShowPrivatePolicyClicked)
      .method("LoadMainScene", &PrivacyPolicyManager::LoadMainScene)
      .method("CloseButtonClicked", &PrivacyPolicyManager::CloseButtonClicked);
}
VG_REGISTER(PrivacyPolicyManager, "PrivacyPolicyManager")

void PrivacyPolicyManager::awake() {
  // The default of 0 makes a first run count as not accepted.
  if (vg::prefs().getInt(privacyPolicyAcceptedKey, 0) == 1) LoadMainScene();
}

void PrivacyPolicyManager::AcceptButtonClicked() {
  vg::prefs().setInt(privacyPolicyAcceptedKey, 1);
  // Saved before the scene changes, so the stored answer does not depend on a later save.
  vg::prefs().save();
  LoadMainScene();
}

void PrivacyPolicyManager::ShowPrivatePolicyClicked() { vg::platform().openUrl(policyLink); }

void PrivacyPolicyManager::LoadMainScene() { vg::engine().scenes().loadScene(mainSceneName); }

void PrivacyPolicyManager::CloseButtonClicked() {
  // Level 25 still quits; 26 and above goes to the background.
  if (vg::platform().apiLevel() > 25) {
    vg::platform().moveTaskToBack();
  } else {
    vg::platform().quit();
  }
}

bool PrivacyPolicyManager::PrivacyPolicyPrefs::GetBool(const std::string& key) {
  return vg::prefs().getInt(key, 0) == 1;
}

void PrivacyPolicyManager::PrivacyPolicyPrefs::SetBool(const std::string& key, bool state) {
  // Stored as 1 or 0, the form GetBool compares with; save() is left to the caller.
  vg::prefs().setInt(key, state ? 1 : 0);
}
