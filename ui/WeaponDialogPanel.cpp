/*
 * Lets the player choose a hero slot for a weapon and buy slots that are still locked. RelatedSlot
 * maps a dialog index to the live slot in the hero's WeaponSet, and the checks, icons and purchase
 * build on it. CheckAvailable also sets BuyFirst for locked slots. ProceedSlot equips the current
 * item, while BuySlot asks through the yes/no dialog and buys in its callback.
 */
#include "ui/WeaponDialogPanel.h"

#include <string>

#include "combat/Weapon.h"
#include "combat/WeaponController.h"
#include "economy/GameItemWeapon.h"
#include "economy/ItemsManager.h"
#include "economy/PlayerStoreProfile.h"
#include "economy/ShopManager.h"
#include "economy/StuffManager.h"
#include "engine/core/Log.h"
#include "engine/core/Reflect.h"
#include "engine/core/SceneObject.h"
#include "ui/DialogSlotHelper.h"
#include "ui/UniversalYesNoPanel.h"

void WeaponDialogPanel::describe(vg::TypeBuilder<WeaponDialogPanel>& b) {
  b.inherit<ShopDialogPanel>();
}
VG_REGISTER(WeaponDialogPanel, "WeaponDialogPanel")

WeaponSlot* WeaponDialogPanel::RelatedSlot(int slot) {
  StuffManager* stuff = StuffManager::Instance();
  WeaponController* wc = stuff ? stuff->HeroWeapons() : nullptr;
  // Null stands for no manager, no hero weapons or an index outside the set. The result points
  // into the live set; callers use it at once and do not keep it.
  if (!wc || !wc->WeaponSet.InRange(slot)) return nullptr;
  return &wc->WeaponSet.Slots[static_cast<size_t>(slot)];
}

bool WeaponDialogPanel::CheckAvailable(int slot, GameItem& item) {
  auto* weapon = dynamic_cast<GameItemWeapon*>(&item);
  const WeaponSlot* target = RelatedSlot(slot);
  // A slot still to be bought answers a click with the offer to buy it.
  if (DialogSlotHelper* helper = HelperFor(slot)) helper->BuyFirst = target && !target->Available();
  vg::SceneObject* proto = weapon ? weapon->Weapon.get() : nullptr;
  // An item that is no weapon or has no prototype fits nowhere, but BuyFirst has already been
  // updated for it.
  if (!target || !proto) return false;
  const WeaponSlotTypes type =
      WeaponController::GetTargetSlot(proto->getComponentInChildren<Weapon>(true));
  // Only types are compared, so a locked slot can count as fitting; a Universal slot takes every
  // type.
  return target->WeaponSlotType == type || target->WeaponSlotType == WeaponSlotTypes::Universal;
}

std::string WeaponDialogPanel::GetImage(int slot) {
  const WeaponSlot* target = RelatedSlot(slot);
  // Tested before the contents, so a locked slot shows the lock whatever it holds.
  if (target && !target->Available()) {
    ShopManager* shop = ShopManager::Instance();
    return shop ? shop->ShopIcons.LockedSlotSprite : std::string();
  }
  // What the hero holds there: the shop item's icon for a stored weapon, the
  // weapon's own picture for one the set was given without the shop.
  const Weapon* held = target ? target->WeaponInstance.get() : nullptr;
  // The hero's own instance decides whether there is a picture; an id in the loadout alone shows
  // nothing.
  if (!held) return {};
  const auto& weapons = PlayerStoreProfile::CurrentLoadout.Weapons;
  auto stored = weapons.find(Loadout::KeyFromWeaponSlot(slot));
  ItemsManager* items = ItemsManager::Instance();
  // A missing key, id 0 or an id unknown to the registry falls through to the weapon's own image.
  if (stored != weapons.end() && stored->second != 0 && items)
    if (GameItem* item = items->GetItem(stored->second)) return item->ShopVariables.ItemIcon;
  return held->image;
}

void WeaponDialogPanel::ProceedSlot(int slot) {
  auto* weapon = dynamic_cast<GameItemWeapon*>(currItem.get());
  StuffManager* stuff = StuffManager::Instance();
  if (weapon && stuff) stuff->EquipWeapon(*weapon, slot, false);
  Deinit();
}

void WeaponDialogPanel::BuySlot(int slot) {
  const WeaponSlot* target = RelatedSlot(slot);
  ShopManager* shop = ShopManager::Instance();
  // Only a locked slot can be bought, so a call for an open one ends here.
  if (!target || target->Available() || !shop) return;
  ItemsManager* items = ItemsManager::Instance();
  GameItem* unlock = items ? items->GetItem(target->BuyToUnlock) : nullptr;
  if (!unlock) {
    vg::log::error("WeaponDialogPanel: slot " + std::to_string(slot) + " opens with item " +
                       std::to_string(target->BuyToUnlock) + ", which the registry does not hold",
                   &object());
    return;
  }
  UniversalYesNoPanel* confirm = UniversalYesNoPanel::Instance();
  if (!confirm) return;
  // Too little money does not suppress the question; it is shown with the yes button disabled
  // through !canBuy below.
  const bool canBuy = shop->ItemAvailableForBuy(*unlock) && shop->EnoughMoneyToBuyItem(*unlock);
  const std::string message = "Do you realy want to buy " + unlock->DisplayName() + " for " +
                              std::to_string(unlock->ShopVariables.price) + " gems?";
  // The answer arrives later, when the item or this panel may be gone, so the callback keeps Refs
  // and tests them.
  vg::Ref<GameItem> item = unlock;
  vg::Ref<WeaponDialogPanel> self = this;
  confirm->DisplayOffer(
      "Buy slot?", message,
      [item, self] {
        GameItem* bought = item.get();
        ShopManager* shop = ShopManager::Instance();
        // The balance may have changed while the question was shown.
        if (!bought || !shop || !shop->ItemAvailableForBuy(*bought) ||
            !shop->EnoughMoneyToBuyItem(*bought))
          return;
        shop->Buy(*bought);
        // The purchase does not depend on the panel, which is refreshed only if it still exists.
        if (WeaponDialogPanel* panel = self.get()) panel->UpdatePanel(nullptr);
      },
      nullptr, !canBuy);
}
