/*
 * Describes a slot's fields to the reflection system and decides from the shop's purchases whether
 * the slot may be used.
 */
#include "combat/WeaponSlot.h"

#include "combat/Weapon.h"
#include "economy/ShopManager.h"
#include "engine/core/Reflect.h"
#include "engine/core/SceneObject.h"

void WeaponSlot::describe(vg::TypeBuilder<WeaponSlot>& b) {
  b.field("WeaponSlotType", &WeaponSlot::WeaponSlotType)
      .field("WeaponPrefab", &WeaponSlot::WeaponPrefab)
      .field("WeaponInstance", &WeaponSlot::WeaponInstance)
      .field("Placeholder", &WeaponSlot::Placeholder)
      .field("BuyToUnlock", &WeaponSlot::BuyToUnlock);
}
VG_REGISTER(WeaponSlot, "WeaponSlot")

bool WeaponSlot::Available() const {
  if (BuyToUnlock == 0) return true;
  if (ShopManager* shop = ShopManager::Instance()) return shop->BoughtAlredy(BuyToUnlock);
  // Without a shop instance the static purchase tables are read directly; the id in either the
  // coin or the gem table opens the slot.
  return ShopManager::BoughtItemsCoins.count(BuyToUnlock) != 0 ||
         ShopManager::BoughtItemsGems.count(BuyToUnlock) != 0;
}
