/*
 * Ties the particles to the default hero's flight. They play at start if the hero is already
 * flying, then follow the super-fly events, and stop whenever the hero is disabled or enabled. The
 * event sources are remembered, so unhooking reaches the same objects even if the default hero has
 * changed since.
 */
#include "combat/VFXTriggerableOnFly.h"

#include "engine/core/Reflect.h"
#include "player/AnimationController.h"
#include "player/Player.h"
#include "player/PlayerManager.h"

void VFXTriggerableOnFly::describe(vg::TypeBuilder<VFXTriggerableOnFly>& b) {
  b.inherit<TriggerableVFX>();
}
VG_REGISTER(VFXTriggerableOnFly, "VFXTriggerableOnFly")

void VFXTriggerableOnFly::start() {
  PlayerManager* players = PlayerManager::Instance();
  // The events report only changes, so a flight already under way has to be checked here.
  if (players && players->DefaulPlayer() && players->DefaulPlayer()->IsFlying()) StartVFX();
  SetTriggerEvent();
}

void VFXTriggerableOnFly::SetTriggerEvent() {
  // A second round of listeners would overwrite the stored ids, and the first round could no
  // longer be removed.
  if (subscribed_) return;
  PlayerManager* players = PlayerManager::Instance();
  // subscribed_ stays false here, so a later call can try again.
  if (!players) return;
  animation_ = players->DefaulAnimationController();
  hero_ = players->DefaulPlayer();
  if (AnimationController* a = animation_.get()) {
    startFly_ = a->StartSuperFlyEvent.add([this] { StartVFX(); }, *this);
    stopFly_ = a->StopSuperFlyEvent.add([this] { StopVFX(); }, *this);
  }
  if (Player* p = hero_.get()) {
    disabled_ = p->PlayerDisableEvent.add([this] { StopVFX(); }, *this);
    enabled_ = p->PlayerEnableEvent.add([this] { StopVFX(); }, *this);
  }
  subscribed_ = true;
}

void VFXTriggerableOnFly::UnsetTriggerEvent() {
  if (!subscribed_) return;
  if (AnimationController* a = animation_.get()) {
    a->StartSuperFlyEvent.remove(startFly_);
    a->StopSuperFlyEvent.remove(stopFly_);
  }
  if (Player* p = hero_.get()) {
    p->PlayerDisableEvent.remove(disabled_);
    p->PlayerEnableEvent.remove(enabled_);
  }
  subscribed_ = false;
}
