#pragma once
// The weapon slot dialog: a slot fits when its kind is the weapon's own or
// universal; choosing one puts the weapon there (moving it from another
// slot, or taking it out when it already sits there) and closes the dialog.
// A slot still to be bought is offered first: "Buy slot?" asks to buy the
// item that opens it.
#include "ui/ShopDialogPanel.h"

class WeaponController;
struct WeaponSlot;

class WeaponDialogPanel : public ShopDialogPanel {
  VG_TYPE(WeaponDialogPanel)
 public:
  void ProceedSlot(int slot) override;
  void BuySlot(int slot) override;
  bool CheckAvailable(int slot, GameItem& item) override;
  std::string GetImage(int slot) override;

  // The hero's weapon-set slot of that number, or none.
  static WeaponSlot* RelatedSlot(int slot);
};
