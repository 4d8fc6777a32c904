#pragma once
// The information panel of weapons: damage and attack-speed bars scaled to
// the strongest and quickest weapon on sale, defence ignorance, damage type
// and, for firearms, the ammunition with a jump to buying it.
#include "ui/ShopInfoPanel.h"

namespace vg {
class Slider;
class UiImage;
}  // namespace vg

class ShopInfoPanelWeapons : public ShopInfoPanel {
  VG_TYPE(ShopInfoPanelWeapons)
 public:
  vg::Ref<vg::Slider> DamageSlider;
  vg::Ref<vg::Slider> AttackSpeedSlider;
  vg::Ref<vg::Text> DefenceIgnorence;
  vg::Ref<vg::Text> DamageType;
  vg::Ref<vg::SceneObject> AmmoPanel;  // shown for weapons that use ammunition
  vg::Ref<vg::Text> AmmoType;
  vg::Ref<vg::UiImage> AmmoIcon;

  void ShowInfo(GameItem& item) override;
  // Opens the shop on the ammunition of the shown weapon.
  void JumpToAmmoBuying();

 private:
  vg::Ref<vg::Component> ammoItem_;
};
