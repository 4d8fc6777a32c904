#pragma once
// Ammunition for sale; the ammunition store makes its container.
#include "economy/GameItem.h"
#include "combat/WeaponEnums.h"
#include "engine/core/TemplateRef.h"

class GameItemAmmo : public GameItem {
  VG_TYPE(GameItemAmmo)
 public:
  AmmoTypes AmmoType = AmmoTypes::None;
  vg::TemplateRef ammoPrefab;

  // The ammunition store creates this item's container once it is in the game.
  void Init() override {}
  // [AmmoTypes]: this item's ammunition type.
  bool SameParametrWithOther(const std::vector<std::any>& parametrs) const override;
  bool MatchesType(ItemsTypes type) const override { return type == ItemsTypes::PatronContainer; }

 protected:
  void CheckKindData(const UpgradeList& rows, std::vector<std::string>& problems) const override;
};
