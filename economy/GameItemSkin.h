#pragma once
// Something worn: the slots it occupies, the powers it comes with and its stat bonuses.
#include "economy/GameItem.h"
#include "economy/SkinSlot.h"
#include "economy/StatAttribute.h"
class GameItemAbility;

class GameItemSkin : public GameItem {
  VG_TYPE(GameItemSkin)
 public:
  std::vector<SkinSlot> OccupiedSlots;
  std::vector<vg::Ref<GameItemAbility>> RelatedAbilitys;
  std::vector<StatAttribute> StatAttributes;

  bool MatchesType(ItemsTypes type) const override {
    return type == ItemsTypes::Clothes || type == ItemsTypes::Accessory;
  }

 protected:
  // Every boosted stat needs a row of the upgrade table to add to.
  void CheckKindData(const UpgradeList& rows, std::vector<std::string>& problems) const override;
};
