/*
 * Reflects one dialog slot's state on its button and passes a click on to the shop panel.
 * UpdateSlot stores whether the slot may be used and OnClick checks that flag, so clicks do
 * nothing until UpdateSlot has marked the slot available.
 */
#include "ui/DialogSlotHelper.h"

#include "combat/UIWeaponHelper.h"
#include "engine/core/Reflect.h"
#include "engine/core/SceneObject.h"
#include "engine/ui/Button.h"
#include "engine/ui/UiImage.h"
#include "ui/ShopDialogPanel.h"

void DialogSlotHelper::describe(vg::TypeBuilder<DialogSlotHelper>& b) {
  b.field("uiweapon", &DialogSlotHelper::uiweapon)
      .field("DialogPanel", &DialogSlotHelper::DialogPanel)
      .field("BuyFirst", &DialogSlotHelper::BuyFirst)
      .field("SlotIndex", &DialogSlotHelper::SlotIndex)
      .field("Button", &DialogSlotHelper::Button)
      .field("ButtonIcon", &DialogSlotHelper::ButtonIcon)
      .field("ItemIcon", &DialogSlotHelper::ItemIcon)
      .field("EmptySlotIcon", &DialogSlotHelper::EmptySlotIcon)
      .field("AvailavleColor", &DialogSlotHelper::AvailavleColor)
      .field("NotAvailavleColor", &DialogSlotHelper::NotAvailavleColor)
      .field("HighlightedColor", &DialogSlotHelper::HighlightedColor);
  b.method("OnClick", &DialogSlotHelper::OnClick);
}
VG_REGISTER(DialogSlotHelper, "DialogSlotHelper")

void DialogSlotHelper::UpdateSlot(bool available, const std::string& sprite, bool highlighted) {
  available_ = available;
  if (vg::Button* button = Button.get()) button->interactable = available;
  // Highlighting wins over availability, so a slot that can't be clicked may still show
  // HighlightedColor.
  if (vg::UiImage* icon = ButtonIcon.get())
    icon->color = highlighted ? HighlightedColor : available ? AvailavleColor : NotAvailavleColor;
  if (vg::UiImage* item = ItemIcon.get()) {
    item->spriteName = sprite;
    // An empty sprite name hides the item image altogether.
    item->object().setActive(!sprite.empty());
  }
}

void DialogSlotHelper::OnClick() {
  ShopDialogPanel* panel = DialogPanel.get();
  if (!panel || !available_) return;
  if (BuyFirst) {
    panel->BuySlot(SlotIndex);
    return;
  }
  panel->ProceedSlot(SlotIndex);
  // The panel call above doesn't depend on this check: with two entries in uiweapon, SlotIndex 2
  // still reaches the panel but picks nothing on the HUD.
  if (SlotIndex >= 0 && SlotIndex < static_cast<int>(uiweapon.size()))
    if (UIWeaponHelper* choice = uiweapon[SlotIndex].get()) {
      choice->RelatedSlotIndex = SlotIndex;
      choice->OnClick();
    }
}
