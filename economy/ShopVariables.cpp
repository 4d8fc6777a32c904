/*
 * Binds the members of the shop's item record to string keys, so that generic reflection code can
 * fill it.
 */
#include "economy/ShopVariables.h"

#include "engine/core/Reflect.h"

void ShopVariables::describe(vg::TypeBuilder<ShopVariables>& b) {
  // These strings are the keys of the designer data, so changing one cuts off the values already
  // stored under it.
  b.field("isDivision", &ShopVariables::isDivision)
      .field("HideInShop", &ShopVariables::HideInShop)
      .field("price", &ShopVariables::price)
      .field("gemPrice", &ShopVariables::gemPrice)
      .field("InstantEquip", &ShopVariables::InstantEquip)
      .field("Name", &ShopVariables::Name)
      .field("ItemIcon", &ShopVariables::ItemIcon)
      .field("Description", &ShopVariables::Description)
      .field("MaxAmount", &ShopVariables::MaxAmount)
      .field("PerStackAmount", &ShopVariables::PerStackAmount)
      .field("playerLvl", &ShopVariables::playerLvl)
      .field("VipLvl", &ShopVariables::VipLvl);
}
VG_REGISTER(ShopVariables, "ShopVariables")
