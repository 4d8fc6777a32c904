#pragma once
// A bonus: VIP level, money, a weapon slot or experience.
#include "economy/GameItem.h"
#include "economy/BonusTypes.h"

class GameItemBonus : public GameItem {
  VG_TYPE(GameItemBonus)
 public:
  BonusTypes BonusType = BonusTypes::VIP;
  int BonusValue = 0;

  // VIP only below its level; money only while the sum stays within the cap.
  bool CanBeBought() const override;
  // [BonusTypes] matches the type; [BonusTypes, int] type and value.
  bool SameParametrWithOther(const std::vector<std::any>& parametrs) const override;
  bool MatchesType(ItemsTypes type) const override {
    return type == ItemsTypes::Bonus || type == ItemsTypes::Money;
  }
};
