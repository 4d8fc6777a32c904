/*
 * Decides whether a bonus can be bought and matches it by kind and, optionally, value. Buying
 * requires a player info manager; VIP and money also depend on what the player already has.
 */
#include "economy/GameItemBonus.h"

#include <cstdint>

#include "economy/PlayerInfoManager.h"
#include "engine/core/Reflect.h"

void GameItemBonus::describe(vg::TypeBuilder<GameItemBonus>& b) {
  b.inherit<GameItem>();
  b.field("BonusType", &GameItemBonus::BonusType);
  b.field("BonusValue", &GameItemBonus::BonusValue);
}
VG_REGISTER(GameItemBonus, "GameItemBonus")

bool GameItemBonus::CanBeBought() const {
  if (!GameItem::CanBeBought() || !PlayerInfoManager::Instance()) return false;
  switch (BonusType) {
    case BonusTypes::VIP:
      // Strictly below: at level 2 a bonus of 3 can be bought, one of 2 cannot.
      return PlayerInfoManager::VipLevel() < BonusValue;
    case BonusTypes::Money:
      // In 64 bits: near the cap the sum must not wrap into a "yes".
      return static_cast<int64_t>(PlayerInfoManager::Money()) + BonusValue <=
             PlayerInfoManager::Instance()->GetMaxValue(PlayerInfoType::Money);
    case BonusTypes::WeaponSlot:
    case BonusTypes::EXP:
      return true;
  }
  return false;
}

// One parameter matches the kind with whatever value; a second must be an int equal to BonusValue.
// {Money, 500} thus matches only a Money bonus of 500.
bool GameItemBonus::SameParametrWithOther(const std::vector<std::any>& parametrs) const {
  if (parametrs.empty() || parametrs.size() > 2) return false;
  const auto* type = std::any_cast<BonusTypes>(&parametrs[0]);
  if (!type || *type != BonusType) return false;
  if (parametrs.size() == 1) return true;
  const auto* value = std::any_cast<int>(&parametrs[1]);
  return value && *value == BonusValue;
}
