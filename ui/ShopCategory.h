#pragma once
// A category button of the shop screen; its Container is the list of its items.
#include <string>

#include "economy/ItemsTypes.h"
#include "ui/ShopElement.h"

class ShopCategory : public ShopElement {
  VG_TYPE(ShopCategory)
 public:
  vg::Ref<vg::SceneObject> Container;
  ItemsTypes CategoryType = ItemsTypes::None;
  std::string Title;

  // Opens this category.
  void OnClick() override;
  // Also hides the list.
  void SetUP() override;
};
