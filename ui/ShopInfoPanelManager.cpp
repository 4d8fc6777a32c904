/*
 * Chooses the panel that shows the selected item and controls the blocked-item panel. ShowItemInfo
 * finds a panel by the item's type, switches off the previous one, fills the new one and then
 * updates the lock display. Under a VIP lock the shop is searched for the VIP bonus item of the
 * needed level, and JumpToVIP later uses that remembered item to move the shop to it. Init forgets
 * the shown panel and the VIP item, so it belongs before the first item is shown.
 */
#include "ui/ShopInfoPanelManager.h"

#include <cstdio>

#include "economy/BonusTypes.h"
#include "economy/GameItemBonus.h"
#include "economy/PlayerInfoManager.h"
#include "economy/ShopManager.h"
#include "engine/core/Engine.h"
#include "engine/core/Reflect.h"
#include "engine/core/SceneObject.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiImage.h"
#include "ui/ShopCategory.h"
#include "ui/ShopInfoPanel.h"
#include "ui/ShopItem.h"

void ShopInfoPanelManager::describe(vg::TypeBuilder<ShopInfoPanelManager>& b) {
  b.field("DefaultInfoPanelPrefab", &ShopInfoPanelManager::DefaultInfoPanelPrefab)
      .field("InfoPanelsPrefabs", &ShopInfoPanelManager::InfoPanelsPrefabs)
      .field("ReqSatisfiedColor", &ShopInfoPanelManager::ReqSatisfiedColor)
      .field("ReqNotSatisfiedColor", &ShopInfoPanelManager::ReqNotSatisfiedColor)
      .field("BlockedItemPanel", &ShopInfoPanelManager::BlockedItemPanel)
      .field("VIPImage", &ShopInfoPanelManager::VIPImage)
      .field("LvlText", &ShopInfoPanelManager::LvlText);
  b.method("JumpToVIP", &ShopInfoPanelManager::JumpToVIP);
}
VG_REGISTER(ShopInfoPanelManager, "ShopInfoPanelManager")

namespace {
ShopInfoPanelManager* instance = nullptr;
}

ShopInfoPanelManager* ShopInfoPanelManager::Instance() {
  // The search serves calls made before awake has run. If it finds nothing the pointer stays null,
  // and the next call searches again.
  if (!instance && vg::Engine::hasCurrent())
    instance = vg::engine().findObjectOfType<ShopInfoPanelManager>();
  return instance;
}

void ShopInfoPanelManager::awake() {
  instance = this;
}

void ShopInfoPanelManager::onDestroy() {
  // Only the registered manager clears the pointer, so destroying another one does not undo the
  // registration.
  if (instance == this) instance = nullptr;
}

void ShopInfoPanelManager::Init() {
  // Registered here as well, so Init does not depend on awake having run.
  instance = this;
  if (ShopInfoPanel* panel = DefaultInfoPanelPrefab.get()) panel->object().setActive(false);
  for (auto& ref : InfoPanelsPrefabs)
    if (ShopInfoPanel* panel = ref.get()) panel->object().setActive(false);
  if (vg::SceneObject* blocked = BlockedItemPanel.get()) blocked->setActive(false);
  shown_.reset();
  vipItem_.reset();
}

ShopInfoPanel* ShopInfoPanelManager::PanelFor(const GameItem& item) const {
  // The first panel with a matching Type wins; an item without a match gets the default, which may
  // be null.
  for (const auto& ref : InfoPanelsPrefabs)
    if (ShopInfoPanel* panel = ref.get(); panel && panel->Type == item.Type) return panel;
  return DefaultInfoPanelPrefab.get();
}

void ShopInfoPanelManager::ShowItemInfo(GameItem& item, bool owned) {
  ShopInfoPanel* panel = PanelFor(item);
  // If one panel serves both the old and the new item, it stays active and is just refilled.
  if (ShopInfoPanel* old = shown_.get(); old && old != panel) old->object().setActive(false);
  shown_ = panel;
  if (panel) {
    panel->object().setActive(true);
    panel->ShowInfo(item);
  }
  ShowBlockedItemPanel(item, owned);
}

void ShopInfoPanelManager::ShowBlockedItemPanel(GameItem& item, bool owned) {
  vg::SceneObject* blocked = BlockedItemPanel.get();
  if (owned) {
    if (blocked) blocked->setActive(false);
    return;
  }
  const ShopVariables& v = item.ShopVariables;
  // A lock holds only while the requirement is above the player's value: a VipLvl of 2 is locked
  // at VIP 1 and open at VIP 2.
  const bool vipLocked = v.VipLvl > PlayerInfoManager::VipLevel();
  const bool levelLocked = v.playerLvl > PlayerInfoManager::Level();
  // Cleared before the search, so an item with only a level lock does not inherit the VIP item of
  // the one shown before.
  vipItem_.reset();
  if (vipLocked)
    if (ShopManager* shop = ShopManager::Instance()) {
      ShopCategory* category = nullptr;
      ShopItem* shopItem = nullptr;
      vipItem_ = shop->GetShopItemByType<GameItemBonus>(
          ItemsTypes::Bonus, {BonusTypes::VIP, v.VipLvl}, category, shopItem);
    }
  if (vg::UiImage* vip = VIPImage.get()) {
    GameItemBonus* vipItem = VipItem();
    vip->object().setActive(vipItem != nullptr);
    if (vipItem) vip->spriteName = vipItem->ShopVariables.ItemIcon;
  }
  if (vg::Text* lvl = LvlText.get()) {
    char line[32];
    std::snprintf(line, sizeof line, "Level %d", v.playerLvl);
    lvl->text = line;
    // The level line is written either way but visible only under a level lock, so a VIP lock
    // alone shows no level.
    lvl->object().setActive(levelLocked);
  }
  if (blocked) blocked->setActive(vipLocked || levelLocked);
}

GameItemBonus* ShopInfoPanelManager::VipItem() const {
  // The reference is held as a plain Component, so it is cast back here; an empty one gives null.
  return dynamic_cast<GameItemBonus*>(vipItem_.get());
}

void ShopInfoPanelManager::JumpToVIP() {
  GameItemBonus* vip = VipItem();
  ShopManager* shop = ShopManager::Instance();
  if (!vip || !shop) return;
  ShopItem* item = nullptr;
  ShopCategory* category = nullptr;
  // Both pointers are filled by this search and dereferenced below, so a failed search has to stop
  // here.
  if (!shop->GetShopItem(vip->ID, item, category)) return;
  shop->ChangeCategory(*category);
  shop->SelectItem(*item);
}
