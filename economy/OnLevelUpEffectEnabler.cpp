/*
 * Listens to the level manager and switches an effect object on for a while at each level-up.
 * Subscribing is tried in awake and again in start, and the manager already subscribed to is
 * remembered so that only one listener is added to it.
 */
#include "economy/OnLevelUpEffectEnabler.h"

#include "core/IPlayerVehicleState.h"
#include "economy/LevelManager.h"
#include "engine/core/Engine.h"
#include "engine/core/Reflect.h"
#include "engine/core/SceneObject.h"

void OnLevelUpEffectEnabler::describe(vg::TypeBuilder<OnLevelUpEffectEnabler>& b) {
  b.field("Effect", &OnLevelUpEffectEnabler::Effect)
      .field("ShowTime", &OnLevelUpEffectEnabler::ShowTime);
  b.method("HideEffect", &OnLevelUpEffectEnabler::HideEffect);
}
VG_REGISTER(OnLevelUpEffectEnabler, "OnLevelUpEffectEnabler")

void OnLevelUpEffectEnabler::awake() {
  HideEffect();
  Subscribe();
}

// The level manager may wake after this component in the same scene.
void OnLevelUpEffectEnabler::start() {
  Subscribe();
}

void OnLevelUpEffectEnabler::Subscribe() {
  LevelManager* levels = LevelManager::Instance();
  if (!levels || levels == subscribed_) return;
  listener_ = levels->OnLevelUpAction.add([this] { OnLevelUp(); }, *this);
  subscribed_ = levels;
}

void OnLevelUpEffectEnabler::onDestroy() {
  // The stored pointer is followed only while it is still the current manager; one that went first
  // is just forgotten.
  if (subscribed_ && subscribed_ == LevelManager::Instance())
    subscribed_->OnLevelUpAction.remove(listener_);
  subscribed_ = nullptr;
}

void OnLevelUpEffectEnabler::OnLevelUp() {
  auto* vehicleState = vg::engine().findObjectOfType<IPlayerVehicleState>();
  if (vehicleState && vehicleState->IsPlayerInVehicle()) return;
  if (!Effect) return;
  Effect->setActive(false);  // restarts an effect still showing
  Effect->setActive(true);
  // Drops the hide still pending from an earlier level-up. With 2 seconds of show time and
  // level-ups at 0 and 1.5, the effect goes at 3.5, not at 2.
  cancelInvoke("HideEffect");
  if (ShowTime > 0.0f) invoke("HideEffect", ShowTime);
}

void OnLevelUpEffectEnabler::HideEffect() {
  if (Effect) Effect->setActive(false);
}
