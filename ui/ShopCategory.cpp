/*
 * Makes a category button of the shop: a click hands this category to the shop manager, and setup
 * labels the button and closes its list.
 */
#include "ui/ShopCategory.h"

#include "economy/ShopManager.h"
#include "engine/core/Reflect.h"
#include "engine/core/SceneObject.h"
#include "engine/ui/Text.h"

void ShopCategory::describe(vg::TypeBuilder<ShopCategory>& b) {
  b.inherit<ShopElement>();
  b.field("Container", &ShopCategory::Container)
      .field("CategoryType", &ShopCategory::CategoryType)
      .field("Title", &ShopCategory::Title);
}
VG_REGISTER(ShopCategory, "ShopCategory")

void ShopCategory::OnClick() {
  if (ShopManager* shop = ShopManager::Instance()) shop->ChangeCategory(*this);
}

void ShopCategory::SetUP() {
  ShopElement::SetUP();
  // Comes after the base setup, so a non-empty Title replaces an item name written there.
  if (vg::Text* label = Label.get(); label && !Title.empty()) label->text = Title;
  if (vg::SceneObject* list = Container.get()) list->setActive(false);
}
