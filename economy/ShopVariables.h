#pragma once
// How the shop offers an item (designer data).
#include <string>

#include "engine/core/TypeRegistry.h"

namespace vg {
template <class T>
class TypeBuilder;
}

struct ShopVariables {
  VG_TYPE(ShopVariables)
 public:
  bool isDivision = false;  // a category header, never sold
  bool HideInShop = false;
  int price = 0;  // >= 0; in gems when gemPrice, else in money
  bool gemPrice = false;
  bool InstantEquip = false;  // equipped as soon as it is given
  std::string Name;
  std::string ItemIcon;  // resources/Sprites/<ItemIcon>.png
  std::string Description;
  int MaxAmount = 1;       // 1: owned once; larger: a stackable amount (>= 0)
  int PerStackAmount = 1;  // added by one purchase or gift (>= 1)
  int playerLvl = 0;       // the player level needed to buy
  int VipLvl = 0;          // the VIP level needed to buy
};
