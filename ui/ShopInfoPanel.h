#pragma once
// The shop's information panel for one kind of item: name, description and
// the level and VIP requirements, each coloured by whether the player meets it.
#include "economy/ItemsTypes.h"
#include "engine/core/Component.h"

class GameItem;
namespace vg {
class Text;
}  // namespace vg

class ShopInfoPanel : public vg::Component {
  VG_TYPE(ShopInfoPanel)
 public:
  ItemsTypes Type = ItemsTypes::None;  // the kind this panel serves; None: the default
  vg::Ref<vg::Text> ItemName;
  vg::Ref<vg::Text> Description;
  vg::Ref<vg::Text> LvlRequirement;
  vg::Ref<vg::Text> VipRequirement;

  virtual void ShowInfo(GameItem& item);
};
