#pragma once
// A super power: put into or taken out of an ability slot.
#include "economy/GameItem.h"
class GameItemSkin;

class GameItemAbility : public GameItem {
  VG_TYPE(GameItemAbility)
 public:
  std::vector<vg::Ref<GameItemSkin>> RelatedSkins;
  bool IsActive = false;  // an active power rather than a passive one

  virtual void Enable() {}
  virtual void Disable() {}
  // Every parameter list matches.
  bool SameParametrWithOther(const std::vector<std::any>&) const override { return true; }
  bool MatchesType(ItemsTypes type) const override { return type == ItemsTypes::Ability; }
};
