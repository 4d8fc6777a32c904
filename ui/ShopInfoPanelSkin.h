#pragma once
// The information panel of wearables: one stat line per stat the item
// raises, rebuilt under m_StatViewHolder each time it is shown.
#include "ui/ShopInfoPanel.h"

class ShopInfoPanelSkin : public ShopInfoPanel {
  VG_TYPE(ShopInfoPanelSkin)
 public:
  vg::Ref<vg::SceneObject> m_StatViewHolder;
  float RowHeight = 52.0f;

  void ShowInfo(GameItem& item) override;
};
