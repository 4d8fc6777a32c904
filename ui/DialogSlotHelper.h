#pragma once
// One slot button of a shop dialog: lit and clickable when the item fits the
// slot, showing what the slot holds. A click equips into the slot (or, for a
// slot still to be bought, offers it) and picks the slot on the HUD's
// weapon-choice button of the same number.
#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/math/Color.h"

class ShopDialogPanel;
class UIWeaponHelper;
namespace vg {
class Button;
class UiImage;
}  // namespace vg

class DialogSlotHelper : public vg::Component {
  VG_TYPE(DialogSlotHelper)
 public:
  std::vector<vg::Ref<UIWeaponHelper>> uiweapon;
  vg::Ref<ShopDialogPanel> DialogPanel;
  bool BuyFirst = false;
  int SlotIndex = 0;
  vg::Ref<vg::Button> Button;
  vg::Ref<vg::UiImage> ButtonIcon;
  vg::Ref<vg::UiImage> ItemIcon;
  std::string EmptySlotIcon;
  vg::Color AvailavleColor = vg::Color::white();
  vg::Color NotAvailavleColor{0.35f, 0.35f, 0.38f, 1.0f};
  vg::Color HighlightedColor{0.95f, 0.7f, 0.2f, 1.0f};

  void UpdateSlot(bool available, const std::string& sprite, bool highlighted);
  void OnClick();
  bool Available() const { return available_; }

 private:
  bool available_ = false;
};
