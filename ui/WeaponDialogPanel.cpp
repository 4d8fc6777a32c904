#include "ui/WeaponDialogPanel.h"

#include <string>

#include "combat/Weapon.h"
#include "combat/WeaponController.h"
#include "economy/GameItemWeapon.h"
#include "economy/ItemsManager.h"
#include "economy/PlayerStoreProfile.h"
#include "economy/ShopManager.h"
#include "economy/StuffManager.h"
#include "engine/core/Reflect.h"
#include "engine/core/SceneObject.h"

void WeaponDialogPanel::describe(vg::TypeBuilder<WeaponDialogPanel>& b) {
  b.inherit<ShopDialogPanel>();
}
VG_REGISTER(WeaponDialogPanel, "WeaponDialogPanel")

WeaponSlot* WeaponDialogPanel::RelatedSlot(int slot) {
  StuffManager* stuff = StuffManager::Instance();
  WeaponController* wc = stuff ? stuff->HeroWeapons() : nullptr;
  if (!wc || !wc->WeaponSet.InRange(slot)) return nullptr;
  return &wc->WeaponSet.Slots[static_cast<size_t>(slot)];
}

bool WeaponDialogPanel::CheckAvailable(int slot, GameItem& item) {
  // No slot is sold yet, so none is bought first.
  auto* weapon = dynamic_cast<GameItemWeapon*>(&item);
  const WeaponSlot* target = RelatedSlot(slot);
  vg::SceneObject* proto = weapon ? weapon->Weapon.get() : nullptr;
  if (!target || !proto || !target->Available()) return false;
  const WeaponSlotTypes type =
      WeaponController::GetTargetSlot(proto->getComponentInChildren<Weapon>(true));
  return target->WeaponSlotType == type || target->WeaponSlotType == WeaponSlotTypes::Universal;
}

std::string WeaponDialogPanel::GetImage(int slot) {
  const auto& weapons = PlayerStoreProfile::CurrentLoadout.Weapons;
  auto held = weapons.find(Loadout::KeyFromWeaponSlot(slot));
  if (held == weapons.end() || held->second == 0) return {};
  ItemsManager* items = ItemsManager::Instance();
  GameItem* item = items ? items->GetItem(held->second) : nullptr;
  return item ? item->ShopVariables.ItemIcon : std::string();
}

void WeaponDialogPanel::ProceedSlot(int slot) {
  auto* weapon = dynamic_cast<GameItemWeapon*>(currItem.get());
  StuffManager* stuff = StuffManager::Instance();
  if (weapon && stuff) stuff->EquipWeapon(*weapon, slot, false);
  Deinit();
}
