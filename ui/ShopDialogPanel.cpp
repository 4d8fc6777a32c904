/*
 * Keeps one current item and passes its state on to the slot buttons. UpdatePanel asks the virtual
 * CheckAvailable, GetImage and CheckHighlighted about a button's slot and hands the answers to
 * that button. Subclasses override these to give a slot meaning.
 */
#include "ui/ShopDialogPanel.h"

#include <algorithm>

#include "economy/GameItem.h"
#include "economy/ShopManager.h"
#include "engine/core/Reflect.h"
#include "ui/DialogSlotHelper.h"

void ShopDialogPanel::describe(vg::TypeBuilder<ShopDialogPanel>& b) {
  b.field("DialogPanelTypes", &ShopDialogPanel::DialogPanelTypes)
      .field("DialogHelpers", &ShopDialogPanel::DialogHelpers);
  b.method("Deinit", &ShopDialogPanel::Deinit);
}
VG_REGISTER(ShopDialogPanel, "ShopDialogPanel")

bool ShopDialogPanel::Serves(ItemsTypes type) const {
  return std::find(DialogPanelTypes.begin(), DialogPanelTypes.end(), type) !=
         DialogPanelTypes.end();
}

DialogSlotHelper* ShopDialogPanel::HelperFor(int slot) const {
  for (const auto& ref : DialogHelpers)
    if (DialogSlotHelper* helper = ref.get(); helper && helper->SlotIndex == slot) return helper;
  return nullptr;
}

void ShopDialogPanel::UpdatePanel(GameItem* item) {
  // A null item keeps the one set before, so UpdatePanel(nullptr) is a plain refresh.
  if (item) currItem = item;
  GameItem* current = currItem.get();
  if (!current) return;
  for (auto& ref : DialogHelpers)
    if (DialogSlotHelper* slot = ref.get()) {
      // The number comes from the helper and not from its place in the list, so the order of
      // DialogHelpers does not matter.
      const int index = slot->SlotIndex;
      slot->UpdateSlot(CheckAvailable(index, *current), GetImage(index),
                       CheckHighlighted(index, *current));
    }
}

void ShopDialogPanel::Deinit() {
  if (ShopManager* shop = ShopManager::Instance()) shop->CloseDialogPanel();
}

// The defaults from here on do nothing and report a slot as unavailable, not highlighted and
// without an image.
void ShopDialogPanel::ProceedSlot(int) {}
void ShopDialogPanel::BuySlot(int) {}
bool ShopDialogPanel::CheckAvailable(int, GameItem&) {
  return false;
}
bool ShopDialogPanel::CheckHighlighted(int, GameItem&) {
  return false;
}
std::string ShopDialogPanel::GetImage(int) {
  return {};
}
