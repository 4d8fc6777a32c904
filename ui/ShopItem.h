#pragma once
// An item button of the shop screen: the price (dimmed when short), "owned",
// "equipped", or the lock (level, VIP, "coming").
#include "ui/ShopElement.h"

class ShopItem : public ShopElement {
  VG_TYPE(ShopItem)
 public:
  vg::Ref<vg::SceneObject> SaleImage;
  vg::Ref<vg::Text> State;  // price, owned or lock

  // Selects this item.
  void OnClick() override;
  void onEnable() override;
  // The state line from the wallet and the tables.
  void Refresh();
};
