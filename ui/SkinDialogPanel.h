#pragma once
// The wearable dialog: before a wearable takes over slots another item holds,
// it shows what is worn in each slot, lights the slots the new item takes and
// marks those whose item comes off. Choosing a lit slot puts the item on.
#include <optional>

#include "economy/SkinSlot.h"
#include "ui/ShopDialogPanel.h"

class GameItemSkin;

class SkinDialogPanel : public ShopDialogPanel {
  VG_TYPE(SkinDialogPanel)
 public:
  void ProceedSlot(int slot) override;
  // Lit: one of the slots of an owned, real wearable.
  bool CheckAvailable(int slot, GameItem& item) override;
  // Marked: one of its slots, holding another item that comes off.
  bool CheckHighlighted(int slot, GameItem& item) override;
  // The icon of what is worn in the slot.
  std::string GetImage(int slot) override;

 private:
  std::optional<SkinSlot> SlotOf(int slot) const;
  static bool Takes(const GameItemSkin& skin, SkinSlot slot);
};
