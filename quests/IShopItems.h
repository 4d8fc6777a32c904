#pragma once
// The shop as quests see it: whether an item is owned, giving an item for
// free, and a weapon's ammunition. The shop implements it and registers itself
// while it lives; with none registered nothing counts as owned and item
// rewards are only announced.
#include "core/RegisteredService.h"

class GameItem;

class IShopItems : public RegisteredService<IShopItems> {
 public:
  virtual ~IShopItems() = default;
  virtual bool IsBought(int itemId) = 0;
  virtual void Give(GameItem& item) = 0;
  virtual void GiveAmmoFor(GameItem& weapon) = 0;
};
