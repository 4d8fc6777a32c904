#pragma once
// The information panel of ammunition: its type and how much the player has.
#include "ui/ShopInfoPanel.h"

class ShopInfoPanelAmmo : public ShopInfoPanel {
  VG_TYPE(ShopInfoPanelAmmo)
 public:
  vg::Ref<vg::Text> AmmoType;
  vg::Ref<vg::Text> CurrentAmount;

  void ShowInfo(GameItem& item) override;
};
