/*
 * Fills the weapon part of the info panel from the Weapon component found in the item's prototype
 * object. ShowInfo runs the common part, then sets the damage and speed bars against the static
 * limits in GameItemWeapon, writes the defence and damage type lines and, for a weapon with an
 * ammunition type, fills the ammunition block. The ammunition item found in the shop is remembered
 * in ammoItem_, which JumpToAmmoBuying uses to move the shop to it.
 */
#include "ui/ShopInfoPanelWeapons.h"

#include <algorithm>
#include <cstdio>
#include <string>

#include "combat/Weapon.h"
#include "economy/GameItemAmmo.h"
#include "economy/GameItemWeapon.h"
#include "economy/ShopManager.h"
#include "engine/core/EnumNames.h"
#include "engine/core/Log.h"
#include "engine/core/Reflect.h"
#include "engine/core/SceneObject.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiImage.h"
#include "ui/ShopCategory.h"
#include "ui/ShopItem.h"

void ShopInfoPanelWeapons::describe(vg::TypeBuilder<ShopInfoPanelWeapons>& b) {
  b.inherit<ShopInfoPanel>();
  b.field("DamageSlider", &ShopInfoPanelWeapons::DamageSlider)
      .field("AttackSpeedSlider", &ShopInfoPanelWeapons::AttackSpeedSlider)
      .field("DefenceIgnorence", &ShopInfoPanelWeapons::DefenceIgnorence)
      .field("DamageType", &ShopInfoPanelWeapons::DamageType)
      .field("AmmoPanel", &ShopInfoPanelWeapons::AmmoPanel)
      .field("AmmoType", &ShopInfoPanelWeapons::AmmoType)
      .field("AmmoIcon", &ShopInfoPanelWeapons::AmmoIcon);
  b.method("JumpToAmmoBuying", &ShopInfoPanelWeapons::JumpToAmmoBuying);
}
VG_REGISTER(ShopInfoPanelWeapons, "ShopInfoPanelWeapons")

void ShopInfoPanelWeapons::ShowInfo(GameItem& item) {
  ShopInfoPanel::ShowInfo(item);
  auto* weaponItem = dynamic_cast<GameItemWeapon*>(&item);
  if (!weaponItem) {
    vg::log::warning("Пытался показать инфо оружия для неизвестного типа предмета.", &object());
    return;
  }
  vg::SceneObject* prototype = weaponItem->Weapon.get();
  const ::Weapon* weapon = prototype ? prototype->getComponentInChildren<::Weapon>(true) : nullptr;
  // Cleared before the returns below, so a weapon without ammunition does not keep the previous
  // weapon's item as the jump target.
  ammoItem_.reset();
  if (!weapon) {
    if (vg::SceneObject* ammo = AmmoPanel.get()) ammo->setActive(false);
    return;
  }
  if (vg::Slider* damage = DamageSlider.get()) {
    damage->minValue = 0.0f;
    // Held at 1 or more, so the bar has a range even when maxDamage is 0.
    damage->maxValue = std::max(GameItemWeapon::maxDamage, 1.0f);
    // With a maximum of 80, a weapon of 20 fills a quarter of the bar; anything above the maximum
    // is cut to it.
    damage->setValueWithoutNotify(std::min(weapon->Damage, damage->maxValue));
  }
  if (vg::Slider* speed = AttackSpeedSlider.get()) {
    const float quickest = GameItemWeapon::minAttackDelay;
    speed->minValue = 0.0f;
    // Delays are turned into rates, so a shorter delay gives a longer bar. A quickest delay of 0.5
    // makes the maximum 2, and a weapon with a delay of 1 then fills half.
    speed->maxValue = quickest > 0.0f ? 1.0f / quickest : 1.0f;
    // A delay of zero or less shows an empty bar, which also avoids a division by zero.
    speed->setValueWithoutNotify(weapon->AttackDelay > 0.0f ? 1.0f / weapon->AttackDelay : 0.0f);
  }
  char line[96];
  if (vg::Text* ignore = DefenceIgnorence.get()) {
    // The fraction is shown as a percentage: 0.25 reads "25%", since %g drops trailing zeros and
    // %% prints one sign.
    std::snprintf(line, sizeof line, "Defence Ignorence: %g%%",
                  static_cast<double>(weapon->DefenceIgnorence * 100.0f));
    ignore->text = line;
  }
  if (vg::Text* type = DamageType.get()) {
    std::snprintf(line, sizeof line, "DamageType: %s",
                  std::string(vg::enumName(weapon->WeaponDamageType).value_or("?")).c_str());
    type->text = line;
  }
  const bool usesAmmo = weapon->AmmoType != AmmoTypes::None;
  if (vg::SceneObject* ammo = AmmoPanel.get()) ammo->setActive(usesAmmo);
  if (!usesAmmo) return;
  if (vg::Text* type = AmmoType.get())
    type->text = std::string(vg::enumName(weapon->AmmoType).value_or("?"));
  GameItemAmmo* ammoItem = nullptr;
  if (ShopManager* shop = ShopManager::Instance()) {
    ShopCategory* category = nullptr;
    ShopItem* shopItem = nullptr;
    // The search also reports a category and a shop button through its last two arguments; they
    // are not used here.
    ammoItem = shop->GetShopItemByType<GameItemAmmo>(ItemsTypes::PatronContainer,
                                                     {weapon->AmmoType}, category, shopItem);
  }
  // Null when there is no shop or it has no such item; the icon is then hidden and
  // JumpToAmmoBuying does nothing.
  ammoItem_ = ammoItem;
  if (vg::UiImage* icon = AmmoIcon.get()) {
    icon->object().setActive(ammoItem != nullptr);
    if (ammoItem) icon->spriteName = ammoItem->ShopVariables.ItemIcon;
  }
}

void ShopInfoPanelWeapons::JumpToAmmoBuying() {
  auto* ammo = dynamic_cast<GameItemAmmo*>(ammoItem_.get());
  ShopManager* shop = ShopManager::Instance();
  if (!ammo || !shop) return;
  ShopItem* item = nullptr;
  ShopCategory* category = nullptr;
  // The two pointers dereferenced below are filled by this search, so a failure must return first.
  if (!shop->GetShopItem(ammo->ID, item, category)) return;
  shop->ChangeCategory(*category);
  shop->SelectItem(*item);
}
