/*
 * Turns the VIP level in InfoValue into a badge, made of an icon borrowed from the matching VIP
 * bonus item and a short label.
 */
#include "ui/PlayerVipLevelDisplay.h"

#include <string>

#include "economy/GameItemBonus.h"
#include "economy/ItemsManager.h"
#include "engine/core/Reflect.h"
#include "engine/core/SceneObject.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiImage.h"

void PlayerVipLevelDisplay::describe(vg::TypeBuilder<PlayerVipLevelDisplay>& b) {
  b.inherit<PlayerInfoDisplayBase>();
  b.field("ImageLink", &PlayerVipLevelDisplay::ImageLink)
      .field("LevelText", &PlayerVipLevelDisplay::LevelText);
}
VG_REGISTER(PlayerVipLevelDisplay, "PlayerVipLevelDisplay")

void PlayerVipLevelDisplay::Display() {
  const bool vip = InfoValue > 0;
  if (ImageLink) {
    // The sprite changes only when an item for this level exists and names an icon; otherwise the
    // image keeps the sprite it had.
    ImageLink->setEnabled(vip);
    // The shop's VIP item of this level lends its icon.
    if (vip)
      if (ItemsManager* items = ItemsManager::Instance())
        if (const GameItemBonus* item = items->FindBonus(BonusTypes::VIP, InfoValue))
          if (!item->ShopVariables.ItemIcon.empty())
            ImageLink->spriteName = item->ShopVariables.ItemIcon;
  }
  // Level 3 gives "VIP 3"; level 0 clears the text instead of showing "VIP 0".
  if (LevelText) LevelText->text = vip ? "VIP " + std::to_string(InfoValue) : "";
}
