#pragma once
// A slot-choice dialog of the shop: one button per slot, each lit when the
// item fits there; choosing one equips the item into that slot.
#include <string>
#include <vector>

#include "economy/ItemsTypes.h"
#include "engine/core/Component.h"

class DialogSlotHelper;
class GameItem;

class ShopDialogPanel : public vg::Component {
  VG_TYPE(ShopDialogPanel)
 public:
  std::vector<ItemsTypes> DialogPanelTypes;  // the kinds of item it serves
  std::vector<vg::Ref<DialogSlotHelper>> DialogHelpers;

  bool Serves(ItemsTypes type) const;
  // Sets the item (when given) and refreshes every slot button.
  void UpdatePanel(GameItem* item);
  // Hides this dialog through the shop.
  void Deinit();
  GameItem* CurrentItem() const { return currItem.get(); }

  virtual void ProceedSlot(int slot);
  virtual void BuySlot(int slot);
  virtual bool CheckAvailable(int slot, GameItem& item);
  virtual bool CheckHighlighted(int slot, GameItem& item);
  // A sprite name; "" for none.
  virtual std::string GetImage(int slot);

 protected:
  // The slot button of that number, or none.
  DialogSlotHelper* HelperFor(int slot) const;

  vg::Ref<GameItem> currItem;
};
