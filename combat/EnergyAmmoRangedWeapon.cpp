/*
 * Counts a gun's shots from the hero's stamina. AmmoInCartridgeCount turns stamina into whole
 * shots, GetRangedAttackState asks it whether firing is possible, and ChangeAmmo takes the cost of
 * a shot. For other holders, or without stats, the count is the cartridge field.
 */
#include "combat/EnergyAmmoRangedWeapon.h"

#include "economy/StatsManager.h"
#include "engine/core/Log.h"
#include "engine/core/Reflect.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Time.h"
#include "player/Player.h"

void EnergyAmmoRangedWeapon::describe(vg::TypeBuilder<EnergyAmmoRangedWeapon>& b) {
  b.inherit<RangedWeapon>();
  b.field("EnergyPerShot", &EnergyAmmoRangedWeapon::EnergyPerShot);
}
VG_REGISTER(EnergyAmmoRangedWeapon, "EnergyAmmoRangedWeapon")

void EnergyAmmoRangedWeapon::start() {
  if (started_) return;
  RangedWeapon::start();
  // The negated comparison also catches NaN, which a plain "<= 0" would let through to the
  // division in AmmoInCartridgeCount.
  if (!(EnergyPerShot > 0.0f)) {
    vg::log::warning("EnergyAmmoRangedWeapon " + object().name() + ": EnergyPerShot " +
                         std::to_string(EnergyPerShot) + " is not above 0; set to 1",
                     &object());
    EnergyPerShot = 1.0f;
  }
}

void EnergyAmmoRangedWeapon::DeInit() {
  AmmoChangedEvent.clear();
  RechargeStartedEvent.clear();
}

int EnergyAmmoRangedWeapon::AmmoInCartridgeCount() const {
  // The cast drops the fraction: 7 stamina at 2 a shot is 3 shots. The cost is tested again
  // because start may not have corrected it yet.
  if (IsHeroWeapon() && player->Stats() && EnergyPerShot > 0.0f)
    return static_cast<int>(player->Stats()->stamina.Current / EnergyPerShot);
  return ammoInCartridgeCount;
}

RangedAttackState EnergyAmmoRangedWeapon::GetRangedAttackState() {
  LastGetStateTime = vg::Time::time();
  // The order sets the priority: a friend in the line of fire outranks the cooldown, and the
  // cooldown outranks recharging.
  if (FriendOnTheLine()) return RangedAttackState::ShootInFriendly;
  if (IsOnCooldown()) return RangedAttackState::Idle;
  if (IsRecharging) return RangedAttackState::Recharge;
  return AmmoInCartridgeCount() > 0 ? RangedAttackState::Shoot : RangedAttackState::Idle;
}

void EnergyAmmoRangedWeapon::ChangeAmmo(int amount) {
  // Only the sign counts here: -1 and -3 both cost one EnergyPerShot.
  if (amount < 0) {
    // Only the hero's shots draw on the hero's stamina; others spend nothing.
    if (IsHeroWeapon() && player->Stats()) player->Stats()->stamina.Change(-EnergyPerShot);
  } else {
    ammoInCartridgeCount += amount;
  }
  AmmoChangedEvent(this);
}
