/*
 * Answers the slot questions of the shop dialog for wearables: which slots the candidate occupies,
 * which of those hold something else, and which icon each one shows. SlotOf turns a dialog index
 * into a SkinSlot for the checks and the icon, and CheckHighlighted narrows the result of
 * CheckAvailable. ProceedSlot repeats the availability check before it equips.
 */
#include "ui/SkinDialogPanel.h"

#include <algorithm>

#include "economy/GameItemSkin.h"
#include "economy/ItemsManager.h"
#include "economy/PlayerStoreProfile.h"
#include "economy/ShopManager.h"
#include "engine/core/Reflect.h"
#include "ui/DialogSkinSlotHelper.h"

void SkinDialogPanel::describe(vg::TypeBuilder<SkinDialogPanel>& b) {
  b.inherit<ShopDialogPanel>();
}
VG_REGISTER(SkinDialogPanel, "SkinDialogPanel")

std::optional<SkinSlot> SkinDialogPanel::SlotOf(int slot) const {
  // A missing helper or one of another type gives no slot; callers then report the slot as
  // unavailable and without an icon.
  if (auto* helper = dynamic_cast<DialogSkinSlotHelper*>(HelperFor(slot))) return helper->SlotType;
  return std::nullopt;
}

bool SkinDialogPanel::Takes(const GameItemSkin& skin, SkinSlot slot) {
  return std::find(skin.OccupiedSlots.begin(), skin.OccupiedSlots.end(), slot) !=
         skin.OccupiedSlots.end();
}

bool SkinDialogPanel::CheckAvailable(int slot, GameItem& item) {
  auto* skin = dynamic_cast<GameItemSkin*>(&item);
  const auto type = SlotOf(slot);
  ShopManager* shop = ShopManager::Instance();
  if (!skin || !type || skin->IsPlaceholder() || !shop || !shop->BoughtAlredy(*skin)) return false;
  return Takes(*skin, *type);
}

bool SkinDialogPanel::CheckHighlighted(int slot, GameItem& item) {
  auto* skin = dynamic_cast<GameItemSkin*>(&item);
  const auto type = SlotOf(slot);
  if (!skin || !type || !CheckAvailable(slot, item)) return false;
  const int worn = PlayerStoreProfile::CurrentLoadout.IDInSkinSlot(*type);
  // Id 0 means nothing is worn. With item 7 on offer, a slot holding 5 is marked, while one
  // holding 7 or 0 is not.
  return worn != 0 && worn != skin->ID;
}

std::string SkinDialogPanel::GetImage(int slot) {
  const auto type = SlotOf(slot);
  if (!type) return {};
  const int worn = PlayerStoreProfile::CurrentLoadout.IDInSkinSlot(*type);
  ItemsManager* items = ItemsManager::Instance();
  GameItem* item = worn != 0 && items ? items->GetItem(worn) : nullptr;
  return item ? item->ShopVariables.ItemIcon : std::string();
}

void SkinDialogPanel::ProceedSlot(int slot) {
  GameItem* item = currItem.get();
  ShopManager* shop = ShopManager::Instance();
  // Put on only: the dialog is not asked again for the same item.
  if (item && shop && CheckAvailable(slot, *item)) shop->Equip(*item, true);
  // Reached whether or not the item was put on.
  Deinit();
}
