#pragma once
// A pack: several items given together.
#include "economy/GameItem.h"

class GameItemPack : public GameItem {
  VG_TYPE(GameItemPack)
 public:
  std::vector<vg::Ref<GameItem>> PackedItems;

  // [const std::vector<Ref<GameItem>>*]: this very list.
  bool SameParametrWithOther(const std::vector<std::any>& parametrs) const override;
  bool MatchesType(ItemsTypes type) const override { return type == ItemsTypes::Pack; }

 protected:
  void CheckKindData(const UpgradeList& rows, std::vector<std::string>& problems) const override;
};
