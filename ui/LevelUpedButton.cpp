/*
 * Switches its own object on or off by the count of upgrade points. Subscribing is tried in awake
 * and again in start, in case there is no wallet the first time; subscribed_ keeps it to one
 * subscription.
 */
#include "ui/LevelUpedButton.h"

#include "economy/PlayerInfoManager.h"
#include "engine/core/Reflect.h"
#include "engine/core/SceneObject.h"

void LevelUpedButton::describe(vg::TypeBuilder<LevelUpedButton>&) {}
VG_REGISTER(LevelUpedButton, "LevelUpedButton")

void LevelUpedButton::awake() {
  Subscribe();
}

void LevelUpedButton::start() {
  Subscribe();
}

void LevelUpedButton::Subscribe() {
  PlayerInfoManager* wallet = PlayerInfoManager::Instance();
  if (subscribed_ || !wallet) return;
  subscribed_ = true;
  wallet->AddOnValueChangedEvent(
      PlayerInfoType::UpgradePoints, [this](int v) { Show(v); }, *this);
  // Applies the present count at once rather than waiting for a change.
  Show(wallet->GetInfoValue(PlayerInfoType::UpgradePoints));
}

void LevelUpedButton::Show(int points) {
  object().setActive(points > 0);
}
