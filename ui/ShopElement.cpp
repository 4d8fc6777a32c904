/*
 * Fills a shop button from its linked item, copying icon and display name into whichever widgets
 * are linked.
 */
#include "ui/ShopElement.h"

#include "economy/GameItem.h"
#include "engine/core/Reflect.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiImage.h"

void ShopElement::describe(vg::TypeBuilder<ShopElement>& b) {
  b.field("GameItem", &ShopElement::GameItem)
      .field("Back", &ShopElement::Back)
      .field("Icon", &ShopElement::Icon)
      .field("Label", &ShopElement::Label);
  b.method("OnClick", &ShopElement::OnClick);
}
VG_REGISTER(ShopElement, "ShopElement")

void ShopElement::SetUP() {
  ::GameItem* item = GameItem.get();
  // Without an item the icon and label keep what they had.
  if (!item) return;
  if (vg::UiImage* icon = Icon.get()) {
    icon->spriteName = item->ShopVariables.ItemIcon;
    // An item that names no icon hides the icon's whole object.
    icon->object().setActive(!item->ShopVariables.ItemIcon.empty());
  }
  if (vg::Text* label = Label.get()) label->text = item->DisplayName();
}
