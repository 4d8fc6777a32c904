/*
 * Ties a display to one wallet counter: Subscribe registers a callback and then pulls the current
 * value once, and later changes run through OnValueChanged into InfoValue and on to the subclass's
 * Display.
 */
#include "ui/PlayerInfoDisplayBase.h"

#include "economy/PlayerInfoManager.h"
#include "engine/core/Reflect.h"

void PlayerInfoDisplayBase::describe(vg::TypeBuilder<PlayerInfoDisplayBase>&) {}
VG_REGISTER(PlayerInfoDisplayBase, "PlayerInfoDisplayBase")

void PlayerInfoDisplayBase::awake() {
  Subscribe();
}

// Shown again at start: links set after waking (code-built screens) take effect.
void PlayerInfoDisplayBase::start() {
  if (subscribed_)
    Display();
  else
    Subscribe();
}

void PlayerInfoDisplayBase::Subscribe() {
  PlayerInfoManager* wallet = PlayerInfoManager::Instance();
  // Returns when already subscribed or when there is no wallet yet, so awake and start can both
  // call it without adding a second callback.
  if (subscribed_ || !wallet) return;
  subscribed_ = true;
  wallet->AddOnValueChangedEvent(
      GetInfoType(), [this](int v) { OnValueChanged(v); }, *this);
  OnValueChanged(wallet->GetInfoValue(GetInfoType()));
}

void PlayerInfoDisplayBase::OnValueChanged(int value) {
  InfoValue = value;
  Display();
}
