#pragma once
// Owning and equipping items, as a weapon pick-up needs it. Implemented by the
// shop once it exists; with none registered weapon pick-ups stay where they lie.
#include "core/RegisteredService.h"

class GameItem;

class IShopGoods : public RegisteredService<IShopGoods> {
 public:
  virtual ~IShopGoods() = default;
  virtual bool IsBought(const GameItem& item) const = 0;
  virtual void Give(GameItem& item, bool showMessage) = 0;
  virtual void Equip(GameItem& item, bool force) = 0;
};
