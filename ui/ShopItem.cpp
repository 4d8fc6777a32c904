/*
 * Makes an item button of the shop: a click selects the item, and enabling the button refreshes
 * its State text. Refresh tests its cases in order, and the first that fits decides the text:
 * placeholder, owned, level lock, VIP lock, then price. Placeholders, locks and prices the player
 * cannot pay get the unavailable colour.
 */
#include "ui/ShopItem.h"

#include <cstdio>

#include "economy/GameItem.h"
#include "economy/PlayerInfoManager.h"
#include "economy/ShopManager.h"
#include "economy/StuffManager.h"
#include "engine/core/Reflect.h"
#include "engine/core/SceneObject.h"
#include "engine/ui/Text.h"

void ShopItem::describe(vg::TypeBuilder<ShopItem>& b) {
  b.inherit<ShopElement>();
  b.field("SaleImage", &ShopItem::SaleImage).field("State", &ShopItem::State);
}
VG_REGISTER(ShopItem, "ShopItem")

void ShopItem::OnClick() {
  if (ShopManager* shop = ShopManager::Instance()) shop->SelectItem(*this);
}

void ShopItem::onEnable() {
  // The sale badge waits for the daily sales.
  if (vg::SceneObject* sale = SaleImage.get()) sale->setActive(false);
  Refresh();
}

void ShopItem::Refresh() {
  ::GameItem* item = GameItem.get();
  ShopManager* shop = ShopManager::Instance();
  vg::Text* state = State.get();
  if (!item || !shop || !state) return;
  const ShopVariables& v = item->ShopVariables;
  const ShopIcons& icons = shop->ShopIcons;
  // Reset on each refresh, so a colour left by an earlier state does not linger; the cases below
  // override it.
  state->color = icons.AvailablePriceColor;
  char line[64];
  if (item->IsPlaceholder()) {
    state->text = GameItem::ComingText;
    state->color = icons.NotAvailablePriceColor;
    return;
  }
  StuffManager* stuff = StuffManager::Instance();
  // A bought item that can still be bought again goes on to the lock and price cases.
  if (shop->BoughtAlredy(*item) && !shop->ItemAvailableForBuy(*item)) {
    state->text = stuff && stuff->AlredyEquiped(*item) ? "equipped" : "owned";
    return;
  }
  // Level is tested before VIP, so an item with both locks names only the level until that is
  // reached.
  if (v.playerLvl > PlayerInfoManager::Level()) {
    std::snprintf(line, sizeof line, "level %d", v.playerLvl);
    state->text = line;
    state->color = icons.NotAvailablePriceColor;
    return;
  }
  if (v.VipLvl > PlayerInfoManager::VipLevel()) {
    std::snprintf(line, sizeof line, "VIP %d", v.VipLvl);
    state->text = line;
    state->color = icons.NotAvailablePriceColor;
    return;
  }
  // The sale is applied before the zero test, so a price that comes down to 0 reads "free".
  const int price = ShopManager::ShownPrice(v.price, ShopManager::SalePercent(*item));
  if (price == 0)
    std::snprintf(line, sizeof line, "free");
  else if (v.gemPrice)
    std::snprintf(line, sizeof line, "%d gems", price);
  else
    std::snprintf(line, sizeof line, "$ %d", price);
  state->text = line;
  if (!shop->EnoughMoneyToBuyItem(*item)) state->color = icons.NotAvailablePriceColor;
}
