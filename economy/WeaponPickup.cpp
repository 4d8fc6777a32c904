/*
 * Turns a touched weapon pickup into a shop item. The id is resolved to a weapon item first; a
 * weapon already bought yields ammunition, a new one is given through the shop, and both paths
 * then equip it, announce it, play the sound and tell the collections. The base class's TakePickUp
 * comes last, so the early returns leave the pickup untaken.
 */
#include "economy/WeaponPickup.h"

#include "combat/Weapon.h"
#include "core/IInGameLog.h"
#include "core/PointSoundManager.h"
#include "economy/CollectionPickUpsManager.h"
#include "economy/GameItemWeapon.h"
#include "economy/IAmmoStock.h"
#include "economy/ItemsManager.h"
#include "economy/PickUpManager.h"
#include "economy/ShopManager.h"
#include "engine/audio/AudioClip.h"
#include "engine/core/Log.h"
#include "engine/core/Reflect.h"
#include "engine/core/SceneObject.h"

void WeaponPickup::describe(vg::TypeBuilder<WeaponPickup>& b) {
  b.inherit<PickUp>();
  b.field("GameItemWeaponId", &WeaponPickup::GameItemWeaponId);
}
VG_REGISTER(WeaponPickup, "WeaponPickup")

void WeaponPickup::TakePickUp() {
  ItemsManager* items = ItemsManager::Instance();
  // The cast gives null for an item of another kind as well as for an unknown id, so one check
  // covers both.
  auto* item = items ? dynamic_cast<GameItemWeapon*>(items->GetItem(GameItemWeaponId)) : nullptr;
  if (!item) {
    vg::log::error("WeaponPickup: item " + std::to_string(GameItemWeaponId) + " is no weapon",
                   &object());
    return;  // stays
  }
  ShopManager* shop = ShopManager::Instance();
  if (!shop) return;  // nothing can own it here: it stays
  if (shop->BoughtAlredy(*item)) {
    // The ammunition type is read from the Weapon component in the item's own object. Without that
    // component or an ammunition stock nothing is added, but the steps below still run.
    const vg::SceneObject* proto = item->Weapon.get();
    const Weapon* weapon = proto ? proto->getComponentInChildren<Weapon>(true) : nullptr;
    if (IAmmoStock* ammo = IAmmoStock::Current(); ammo && weapon)
      ammo->AddAmmo(static_cast<int>(weapon->AmmoType));
  } else {
    shop->Give(*item, false);
  }
  shop->Equip(*item, true);
  if (IInGameLog* feed = IInGameLog::Current())
    feed->RegisterNewMessage(MessageType::Item, item->DisplayName());
  // The sound needs a manager, a configured clip name and a sound player; lacking one, the pickup
  // is taken silently.
  if (PickUpManager* manager = PickUpManager::Existing())
    if (!manager->WeaponItemPickupSound.empty())
      if (PointSoundManager* sounds = PointSoundManager::Instance())
        sounds->PlaySoundAtPoint(transform().position(),
                                 vg::AudioClip::load(manager->WeaponItemPickupSound), 1.0f);
  if (CollectionPickUpsManager* collections = CollectionPickUpsManager::Instance())
    collections->ElementWasTaken(object());
  PickUp::TakePickUp();
}
