#pragma once
// One button of the shop screen showing an item: its background, icon and label.
#include "engine/core/Component.h"

class GameItem;
namespace vg {
class Text;
class UiImage;
}  // namespace vg

class ShopElement : public vg::Component {
  VG_TYPE(ShopElement)
 public:
  vg::Ref<::GameItem> GameItem;
  vg::Ref<vg::UiImage> Back;
  vg::Ref<vg::UiImage> Icon;
  vg::Ref<vg::Text> Label;

  virtual void OnClick() {}
  // The icon shows the item's ItemIcon, the label its name.
  virtual void SetUP();
};
