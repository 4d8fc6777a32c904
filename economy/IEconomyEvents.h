#pragma once
// Level-ups, shop purchases and finished collections, for quests and achievements. The
// game-event hub implements it and registers itself while it lives; with none registered
// the events reach nobody.
#include <string_view>

#include "core/RegisteredService.h"

class GameItem;

class IEconomyEvents : public RegisteredService<IEconomyEvents> {
 public:
  virtual ~IEconomyEvents() = default;
  virtual void GetLevelEvent(int level) = 0;
  // Any purchase in the shop.
  virtual void GetShopEvent() = 0;
  // The item just bought; the shop raises it after GetShopEvent.
  virtual void BuyItemEvent(GameItem& item) = 0;
  // A collection completed and rewarded.
  virtual void PickUpCollectionEvent(std::string_view collectionName) = 0;
};
