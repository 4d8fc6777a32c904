/*
 * Adds the ammunition type and the amount held to the common item panel. The base ShowInfo runs
 * first for whatever item is given, and the extra lines are written only if the item is a
 * GameItemAmmo.
 */
#include "ui/ShopInfoPanelAmmo.h"

#include <cstdio>
#include <string>

#include "economy/GameItemAmmo.h"
#include "economy/ShopManager.h"
#include "engine/core/EnumNames.h"
#include "engine/core/Log.h"
#include "engine/core/Reflect.h"
#include "engine/ui/Text.h"

void ShopInfoPanelAmmo::describe(vg::TypeBuilder<ShopInfoPanelAmmo>& b) {
  b.inherit<ShopInfoPanel>();
  b.field("AmmoType", &ShopInfoPanelAmmo::AmmoType)
      .field("CurrentAmount", &ShopInfoPanelAmmo::CurrentAmount);
}
VG_REGISTER(ShopInfoPanelAmmo, "ShopInfoPanelAmmo")

void ShopInfoPanelAmmo::ShowInfo(GameItem& item) {
  ShopInfoPanel::ShowInfo(item);
  auto* ammo = dynamic_cast<GameItemAmmo*>(&item);
  if (!ammo) {
    // The common part is already filled at this point; the two ammunition texts keep their earlier
    // content.
    vg::log::warning("Trying to show ammunition info for another kind of item.", &object());
    return;
  }
  char line[96];
  if (vg::Text* type = AmmoType.get()) {
    // A type without a name shows as "?". The temporary string lives until the call ends, so its
    // c_str() stays valid.
    std::snprintf(line, sizeof line, "AmmoType: %s",
                  std::string(vg::enumName(ammo->AmmoType).value_or("?")).c_str());
    type->text = line;
  }
  if (vg::Text* amount = CurrentAmount.get()) {
    ShopManager* shop = ShopManager::Instance();
    std::snprintf(line, sizeof line, "Current amount: %d",
                  shop ? shop->GetBIValue(ammo->ID, false) : 0);
    amount->text = line;
  }
}
