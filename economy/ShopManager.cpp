/*
 * Runs the shop: it keeps what the player owns, sells and equips items, and builds and refreshes
 * the screen. Ownership lives in two static tables, one for coin items and one for gem items, each
 * mapping an item id to an amount and stored as a pair of arrays. Init loads the tables before
 * anything is equipped, then builds the cells from the item registry and indexes them in
 * ShopStuff. A tap selects a cell; buying charges the wallet and passes through Give, which
 * records the item, may equip it, saves and refreshes the screen.
 */
#include "economy/ShopManager.h"

#include <cmath>
#include <cstdio>
#include <limits>

#include "combat/WeaponController.h"
#include "core/BaseProfile.h"
#include "core/GameplayUtils.h"
#include "economy/GameItem.h"
#include "economy/GameItemAmmo.h"
#include "economy/GameItemBonus.h"
#include "economy/GameItemSkin.h"
#include "economy/IAbilityLoadout.h"
#include "economy/IEconomyEvents.h"
#include "economy/ItemsManager.h"
#include "economy/PlayerInfoManager.h"
#include "economy/StuffManager.h"
#include "engine/core/Engine.h"
#include "engine/core/EnumNames.h"
#include "engine/core/Log.h"
#include "engine/core/Reflect.h"
#include "engine/core/Scene.h"
#include "engine/core/SceneObject.h"
#include "engine/ui/Button.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiImage.h"
#include "ui/ShopCategory.h"
#include "ui/ShopDialogPanel.h"
#include "ui/ShopInfoPanelManager.h"
#include "ui/ShopItem.h"

void ShopLinks::describe(vg::TypeBuilder<ShopLinks>& b) {
  b.field("Categories", &ShopLinks::Categories)
      .field("Elements", &ShopLinks::Elements)
      .field("PriceIcon", &ShopLinks::PriceIcon)
      .field("Price", &ShopLinks::Price)
      .field("BuyPanel", &ShopLinks::BuyPanel)
      .field("EquipButton", &ShopLinks::EquipButton)
      .field("UnequipButton", &ShopLinks::UnequipButton)
      .field("BuyButton", &ShopLinks::BuyButton)
      .field("OpenExchangPanelButton", &ShopLinks::OpenExchangPanelButton)
      .field("GoToMoneyButton", &ShopLinks::GoToMoneyButton)
      .field("Background", &ShopLinks::Background)
      .field("ResetVehicleButton", &ShopLinks::ResetVehicleButton)
      .field("InfoPanelManager", &ShopLinks::InfoPanelManager)
      .field("DialogPanelPlaceholder", &ShopLinks::DialogPanelPlaceholder)
      .field("DialogPanelPrefabs", &ShopLinks::DialogPanelPrefabs);
}
VG_REGISTER(ShopLinks, "ShopLinks")

void ShopIcons::describe(vg::TypeBuilder<ShopIcons>& b) {
  b.field("Money", &ShopIcons::Money)
      .field("Gems", &ShopIcons::Gems)
      .field("LockedSlotSprite", &ShopIcons::LockedSlotSprite)
      .field("ShopButtonOff", &ShopIcons::ShopButtonOff)
      .field("ShopCategoryOn", &ShopIcons::ShopCategoryOn)
      .field("ShopItemOn", &ShopIcons::ShopItemOn)
      .field("LockedItem", &ShopIcons::LockedItem)
      .field("AvailablePriceColor", &ShopIcons::AvailablePriceColor)
      .field("NotAvailablePriceColor", &ShopIcons::NotAvailablePriceColor);
}
VG_REGISTER(ShopIcons, "ShopIcons")

void ShopManager::describe(vg::TypeBuilder<ShopManager>& b) {
  b.field("ShowDebug", &ShopManager::ShowDebug)
      .field("Links", &ShopManager::Links)
      .field("ShopIcons", &ShopManager::ShopIcons);
  // Buy and Equip are overloaded; the casts pick the versions without arguments, which act on the
  // selected item.
  b.method("Buy", static_cast<void (ShopManager::*)()>(&ShopManager::Buy))
      .method("Equip", static_cast<void (ShopManager::*)()>(&ShopManager::Equip))
      .method("Enable", &ShopManager::Enable)
      .method("Disable", &ShopManager::Disable)
      .method("Open", &ShopManager::Open)
      .method("Close", &ShopManager::Close)
      .method("JumpToMoneyCategory", &ShopManager::JumpToMoneyCategory)
      .method("CloseDialogPanel", &ShopManager::CloseDialogPanel)
      .method("GenerateUI", &ShopManager::GenerateUI);
  // After the hero's assembly and the registry's start.
  b.executionOrder(50);
}
VG_REGISTER(ShopManager, "ShopManager")

namespace {
ShopManager* instance = nullptr;

// A new game from the menu clears the bought tables before any shop exists.
[[maybe_unused]] const bool registeredAtStart = [] {
  // The false argument clears the gem table as well as the coin table. ClearBI is static, so this
  // works with no shop in the scene.
  BaseProfile::RegisterProgressClearer(BaseProfile::ProgressClearer::ShopBoughtItems,
                                       [] { ShopManager::ClearBI(false); });
  return true;
}();

// Adds in 64 bits and clamps to 0..2147483647, so a large stack cannot wrap to a negative amount:
// 2147483000 + 1000 gives 2147483647.
int addClamped(int a, int b) {
  const int64_t sum = static_cast<int64_t>(a) + b;
  return static_cast<int>(std::clamp<int64_t>(sum, 0, std::numeric_limits<int>::max()));
}

// Rebuilds a table from two parallel arrays, where the amount at index i belongs to the id at
// index i. Whatever the table held before is dropped, and a missing array counts as empty. Keys
// {3, 7, 9} with values {1, 5} log an error and load 3 -> 1 and 7 -> 5.
void loadTable(std::map<int, int>& table, const char* keysName, const char* valuesName) {
  table.clear();
  const auto keys = BaseProfile::ResolveArray<int>(keysName);
  const auto values = BaseProfile::ResolveArray<int>(valuesName);
  const size_t nk = keys ? keys->size() : 0;
  const size_t nv = values ? values->size() : 0;
  if (nk != nv)
    vg::log::error(std::string("ShopManager: stored \"") + keysName + "\" holds " +
                   std::to_string(nk) + " ids but \"" + valuesName + "\" " + std::to_string(nv) +
                   " amounts; the first " + std::to_string(std::min(nk, nv)) + " are read");
  for (size_t i = 0; i < std::min(nk, nv); ++i) {
    const int id = (*keys)[i];
    // emplace does not overwrite, so the first amount of a repeated id stands: ids {3, 3} with
    // amounts {1, 5} give 3 -> 1.
    if (!table.emplace(id, (*values)[i]).second)
      vg::log::error(std::string("ShopManager: stored \"") + keysName + "\" repeats id " +
                     std::to_string(id) + "; its first amount is kept");
  }
}

// Both arrays are filled in one pass over the map, which keeps their indexes paired as loadTable
// expects; ids come out in ascending order.
void saveTable(const std::map<int, int>& table, const char* keysName, const char* valuesName) {
  std::vector<int> keys, values;
  keys.reserve(table.size());
  values.reserve(table.size());
  for (const auto& [id, amount] : table) {
    keys.push_back(id);
    values.push_back(amount);
  }
  BaseProfile::StoreArray(keys, keysName);
  BaseProfile::StoreArray(values, valuesName);
}

const char* categoryTitle(ItemsTypes type) {
  switch (type) {
    case ItemsTypes::Clothes:
      return "Clothes";
    case ItemsTypes::Accessory:
      return "Accessories";
    case ItemsTypes::Pack:
      return "Packs";
    case ItemsTypes::Bonus:
    case ItemsTypes::Money:
      return "VIP & bonus";
    case ItemsTypes::Weapon:
      return "Weapons";
    case ItemsTypes::PatronContainer:
      return "Ammo";
    case ItemsTypes::Ability:
      return "Powers";
    case ItemsTypes::PowerUp:
      return "Power-ups";
    case ItemsTypes::Vehicle:
      return "Cars";
    default:
      return "Other";
  }
}

// Money items share the bonus category.
ItemsTypes categoryOf(ItemsTypes type) {
  return type == ItemsTypes::Money ? ItemsTypes::Bonus : type;
}

// One point serves as both anchors and as the pivot, so position is the offset from that point of
// the parent to the same point of the new rectangle. With {0, 1}, the top left corner, a growing x
// moves right and a negative y moves down.
vg::RectTransform* uiObject(vg::Scene& scene, const std::string& name, vg::Transform& parent,
                            vg::Vec2 anchor, vg::Vec2 position, vg::Vec2 size) {
  vg::SceneObject* o = scene.createObject(name);
  o->transform().setParent(&parent, false);
  auto* rt = o->addComponent<vg::RectTransform>();
  rt->anchorMin = rt->anchorMax = anchor;
  rt->pivot = anchor;
  rt->anchoredPosition = position;
  rt->sizeDelta = size;
  return rt;
}

vg::Text* label(vg::Scene& scene, const char* name, vg::Transform& parent, vg::Vec2 anchor,
                vg::Vec2 position, vg::Vec2 size, int fontSize) {
  vg::RectTransform* rt = uiObject(scene, name, parent, anchor, position, size);
  auto* text = rt->object().addComponent<vg::Text>();
  text->fontSize = fontSize;
  text->alignment = vg::TextAnchor::MiddleCenter;
  // The text must not take the pointer from the button it is drawn on.
  text->raycastTarget = false;
  return text;
}
}  // namespace

// Falls back on a search of the running engine and keeps the result, so callers can reach a shop
// whose awake has not run yet. The result is null when there is neither a shop nor an engine.
ShopManager* ShopManager::Instance() {
  if (!instance && vg::Engine::hasCurrent())
    instance = vg::engine().findObjectOfType<ShopManager>();
  return instance;
}

void ShopManager::awake() {
  instance = this;
  IBoughtItemValues::Register(this);
}

void ShopManager::start() {
  Init();
}

void ShopManager::onDestroy() {
  // A shop destroyed while open would otherwise leave the game paused, since Disable is no longer
  // there to resume it.
  if (pausedByShop_) GameplayUtils::ResumeGame();
  IBoughtItemValues::Unregister(this);
  // A newer shop may already have taken the pointer; only the current one clears it.
  if (instance == this) instance = nullptr;
}

void ShopManager::Init() {
  // Both start and Enable lead here, whichever comes first, and the work is done once.
  if (inited) return;
  instance = this;
  BaseProfile::FlushScope oneCommit;
  // What is owned is read first: the loadout put on next keeps unbought slots shut.
  LoadBI();
  // The preview room and the garage come later; "ShopRoom" is loaded once listed.
  if (ItemsManager* items = ItemsManager::Instance()) items->Init();
  // Follows the registry's Init, because equipping works on registry items.
  if (StuffManager* stuff = StuffManager::Instance()) stuff->Init();
  if (IAbilityLoadout* abilities = IAbilityLoadout::Current()) {
    abilities->LoadAbilities();
    abilities->EnableEbilities();
  }
  if (ShopInfoPanelManager* info = Links.InfoPanelManager.get()) info->Init();
  CheckWeaponSlotItems();
  // Set before the screen is built: from here on GetBIValue reads the tables in memory instead of
  // loading them again, and a nested Init returns at once.
  inited = true;
  GenerateUI();
  // The index is read back from the cells, so it has to follow GenerateUI.
  FillShopStuffDictionary();
  if (vg::SceneObject* screen = Links.Background.get()) screen->setActive(false);
  for (const auto& ref : Links.DialogPanelPrefabs)
    if (ShopDialogPanel* panel = ref.get()) panel->object().setActive(false);
  // No panel is current yet; the call serves to hide the placeholder.
  CloseDialogPanel();
}

// Only reports: a slot whose unlocking item is unknown to the registry is logged with its index,
// and nothing is changed. An id of 0 names no item and is passed over. Without hero weapons or a
// registry there is nothing to compare.
void ShopManager::CheckWeaponSlotItems() const {
  StuffManager* stuff = StuffManager::Instance();
  WeaponController* wc = stuff ? stuff->HeroWeapons() : nullptr;
  ItemsManager* items = ItemsManager::Instance();
  if (!wc || !items) return;
  for (size_t i = 0; i < wc->WeaponSet.Slots.size(); ++i) {
    const int id = wc->WeaponSet.Slots[i].BuyToUnlock;
    if (id != 0 && !items->GetItem(id))
      vg::log::error("ShopManager: weapon slot " + std::to_string(i) + " opens with item " +
                         std::to_string(id) + ", which the registry does not hold; it stays shut",
                     &wc->object());
  }
}

// ---- tables --------------------------------------------------------------------

void ShopManager::LoadBI() {
  loadTable(BoughtItemsCoins, CoinsKeys, CoinsValues);
  loadTable(BoughtItemsGems, GemsKeys, GemsValues);
}

void ShopManager::SaveBI() {
  // The scope spans both tables, so the four arrays are written within it together.
  BaseProfile::FlushScope oneCommit;
  saveTable(BoughtItemsCoins, CoinsKeys, CoinsValues);
  saveTable(BoughtItemsGems, GemsKeys, GemsValues);
}

// Clears the stored arrays and the tables in memory together, so a later SaveBI cannot bring old
// entries back. With coinsOnly the gem purchases survive in both places.
void ShopManager::ClearBI(bool coinsOnly) {
  BaseProfile::ClearArray<int>(CoinsKeys);
  BaseProfile::ClearArray<int>(CoinsValues);
  BoughtItemsCoins.clear();
  if (coinsOnly) return;
  BaseProfile::ClearArray<int>(GemsKeys);
  BaseProfile::ClearArray<int>(GemsValues);
  BoughtItemsGems.clear();
}

// The item's currency decides where its ownership is kept. Reads and writes that start from an
// item go through here, so they agree on the table.
std::map<int, int>& ShopManager::TableOf(const GameItem& item) {
  return item.ShopVariables.gemPrice ? BoughtItemsGems : BoughtItemsCoins;
}

const std::map<int, int>& ShopManager::TableOf(const GameItem& item) const {
  return item.ShopVariables.gemPrice ? BoughtItemsGems : BoughtItemsCoins;
}

bool ShopManager::BoughtAlredy(const GameItem& item) const {
  return TableOf(item).count(item.ID) != 0;
}

// A registered item is looked up in its own currency's table. An id the registry does not know, or
// a call without a registry, counts as bought when either table holds it.
bool ShopManager::BoughtAlredy(int id) const {
  if (ItemsManager* items = ItemsManager::Instance())
    if (GameItem* item = items->GetItem(id)) return BoughtAlredy(*item);
  return BoughtItemsCoins.count(id) != 0 || BoughtItemsGems.count(id) != 0;
}

int ShopManager::GetBIValue(int id, bool inGems) {
  // Before Init the tables may not have been read, so each early call loads them from the profile
  // first. An id that was not bought reads 0.
  if (!inited) LoadBI();
  const auto& table = inGems ? BoughtItemsGems : BoughtItemsCoins;
  auto it = table.find(id);
  return it != table.end() ? it->second : 0;
}

void ShopManager::SetBIValue(int id, int value) {
  BoughtItemsCoins[id] = value;
  SaveBI();
}

// Erasing an id that is not in the table changes nothing; both tables are saved either way.
void ShopManager::DeleteFromBI(int id, bool fromGems) {
  (fromGems ? BoughtItemsGems : BoughtItemsCoins).erase(id);
  SaveBI();
}

// ---- buying --------------------------------------------------------------------

int ShopManager::ChargedPrice(int price, float salePercent) {
  const float p = static_cast<float>(price);
  return static_cast<int>(std::nearbyint(p - (salePercent / 100.0f) * p));
}

// Cuts the fraction off: 99 at 10 percent is 89.1 and shows 89. Both the price label and the
// balance check use this number.
int ShopManager::ShownPrice(int price, float salePercent) {
  const float p = static_cast<float>(price);
  return static_cast<int>(std::trunc(p - (salePercent / 100.0f) * p));
}

// No item has a sale: at 0 percent both price functions return the price unchanged, as long as a
// float holds it exactly, which is sure up to 16777216.
float ShopManager::SalePercent(const GameItem&) {
  return 0.0f;
}

void ShopManager::Buy() {
  if (GameItem* item = CurrentItem()) {
    // The button is shown only for what can be bought; a stale click buys nothing.
    if (!ItemAvailableForBuy(*item) || !EnoughMoneyToBuyItem(*item)) return;
    Buy(*item);
  }
}

// Charges and hands over without asking about level, amount or balance; a caller checks these
// first, as Buy without arguments does. Only placeholders are refused here, before any money
// moves.
void ShopManager::Buy(GameItem& item) {
  if (item.IsPlaceholder()) {
    vg::log::error("ShopManager: \"" + item.DisplayName() + "\" is " + GameItem::ComingText +
                       " and not for sale",
                   &item.object());
    return;
  }
  if (ShowDebug) vg::log::info("try buy item " + item.DisplayName(), &object());
  // Opened ahead of the charge so that its scope also covers the events and the saving inside
  // Give.
  BaseProfile::FlushScope oneCommit;
  const int price = ChargedPrice(item.ShopVariables.price, SalePercent(item));
  if (PlayerInfoManager* wallet = PlayerInfoManager::Instance()) {
    if (item.ShopVariables.gemPrice) {
      // The price goes in as a negative change with the VIP multiplier off, so the VIP level does
      // not alter what an item costs.
      wallet->ChangeInfoValue(PlayerInfoType::Gems, -price, false);
    } else {
      wallet->ChangeInfoValue(PlayerInfoType::Money, -price, false);
      wallet->AddSpendMoney(-price);
    }
  }
  // The purchase first, then what was bought: a buy task listens for the second.
  if (IEconomyEvents* events = IEconomyEvents::Current()) {
    events->GetShopEvent();
    events->BuyItemEvent(item);
  }
  Give(item, true);
}

// Records ownership and runs everything that follows from it, without touching the wallet. Buy
// comes here after charging, with onBuy true; SelectItem comes here for free items, with onBuy
// false. The flag only reaches CanEquipInstantly.
void ShopManager::Give(GameItem& item, bool onBuy) {
  if (item.IsPlaceholder()) {
    vg::log::error(
        "ShopManager: \"" + item.DisplayName() + "\" is " + GameItem::ComingText + "; not given",
        &item.object());
    return;
  }
  // The table changes first, so that equipping, OnBuy and the refresh below already find the item
  // owned.
  std::map<int, int>& table = TableOf(item);
  auto it = table.find(item.ID);
  if (it != table.end()) {
    // A single item that is already owned ends here: no equipping, no OnBuy, no save and no
    // refresh.
    if (item.ShopVariables.MaxAmount == 1) return;
    // Each further purchase adds a whole stack: 30 owned and a stack of 20 make 50.
    it->second = addClamped(it->second, item.ShopVariables.PerStackAmount);
  } else {
    table.emplace(item.ID, item.ShopVariables.PerStackAmount);
  }
  BaseProfile::FlushScope oneCommit;
  StuffManager* stuff = StuffManager::Instance();
  if (item.ShopVariables.InstantEquip || (stuff && stuff->CanEquipInstantly(item, onBuy)))
    Equip(item, true);
  // Runs after equipping and before SaveBI, so table changes made by the item's own OnBuy are
  // saved as well.
  item.OnBuy();
  if (ShowDebug) vg::log::info("Saving player info", &object());
  SaveBI();
  // Equip may have refreshed already, but OnBuy ran after that, so the screen is brought up to
  // date once more.
  UpdateInfo();
}

void ShopManager::Equip() {
  if (GameItem* item = CurrentItem()) {
    // Checked again at the click, because the item's state may have changed since the button was
    // shown.
    if (!ItemAvailableForEquip(*item)) return;
    Equip(*item, false);
  }
}

// The screen is refreshed even without a StuffManager. Give passes equipOnly as true, the equip
// button's handler as false.
void ShopManager::Equip(GameItem& item, bool equipOnly) {
  if (StuffManager* stuff = StuffManager::Instance()) stuff->EquipItem(&item, equipOnly);
  UpdateInfo();
}

// Decides whether the item can be bought at all, leaving the price to EnoughMoneyToBuyItem.
// Placeholders and divisions are never for sale, and the item itself has the last word through
// CanBeBought.
bool ShopManager::ItemAvailableForBuy(const GameItem& item) const {
  if (item.IsPlaceholder() || item.ShopVariables.isDivision) return false;
  const ShopVariables& v = item.ShopVariables;
  const auto& table = TableOf(item);
  auto it = table.find(item.ID);
  if (it == table.end()) {
    // Level and VIP level are asked only for the first purchase: an item for level 10 is refused
    // at level 9, but once owned it can be restocked without this check.
    if (v.playerLvl > PlayerInfoManager::Level() || v.VipLvl > PlayerInfoManager::VipLevel())
      return false;
    return item.CanBeBought();
  }
  // A MaxAmount of 0 means no upper limit, and 1 means the item is sold once.
  if (v.MaxAmount == 0) return item.CanBeBought();
  if (v.MaxAmount == 1) return false;
  // The amount comes from the item's own currency's table.
  const int64_t next = static_cast<int64_t>(it->second) + v.PerStackAmount;
  return next < v.MaxAmount && item.CanBeBought();
}

bool ShopManager::EnoughMoneyToBuyItem(const GameItem& item) const {
  const int price = ShownPrice(item.ShopVariables.price, SalePercent(item));
  const int balance =
      item.ShopVariables.gemPrice ? PlayerInfoManager::Gems() : PlayerInfoManager::Money();
  // A balance equal to the price is enough. Without a wallet the balance reads 0, so only free
  // items pass.
  return balance >= price;
}

// Items with InstantEquip are put on by Give, so they are not offered for equipping by hand.
bool ShopManager::ItemAvailableForEquip(const GameItem& item) const {
  return BoughtAlredy(item) && !item.ShopVariables.InstantEquip && item.CanBeEquiped();
}

// ---- screen --------------------------------------------------------------------

bool ShopManager::IsOpen() const {
  // Asks the whole hierarchy, so categories that are active themselves but lie under an inactive
  // parent count as closed.
  vg::SceneObject* categories = Links.Categories.get();
  return categories && categories->activeInHierarchy();
}

void ShopManager::Enable() {
  // The shop can be opened before its start has run.
  if (!inited) Init();
  if (vg::SceneObject* screen = Links.Background.get()) screen->setActive(true);
  // Opened from the pause panel the game stays paused when the shop closes.
  if (!pausedByShop_ && !GameplayUtils::OnPause()) {
    GameplayUtils::PauseGame();
    pausedByShop_ = true;
  }
  // Raised once the screen is active and the pause is settled, before any category is chosen.
  ShopOpeningEvent();
  if (ShopCategory* first = GetFirstCategory()) ChangeCategory(*first);
}

void ShopManager::Disable() {
  CloseDialogPanel();
  if (vg::SceneObject* screen = Links.Background.get()) screen->setActive(false);
  if (pausedByShop_) {
    // The flag is dropped with the pause it stands for, so a second Disable does not resume a game
    // that something else has paused since.
    pausedByShop_ = false;
    GameplayUtils::ResumeGame();
  }
  ShopCloseningEvent();
}

// The old category is switched off before the new one is switched on, so choosing the active
// category again leaves it visible. The first item is then selected, which hands it over at once
// if it is free and available.
void ShopManager::ChangeCategory(ShopCategory& category) {
  if (ShopCategory* previous = activeCategory.get()) {
    if (vg::SceneObject* list = previous->Container.get()) list->setActive(false);
    if (vg::UiImage* back = previous->Back.get()) back->color = ShopIcons.ShopButtonOff;
  }
  if (vg::SceneObject* list = category.Container.get()) list->setActive(true);
  if (vg::UiImage* back = category.Back.get()) back->color = ShopIcons.ShopCategoryOn;
  activeCategory = &category;
  if (ShopItem* first = GetFirstItemInCategory(category)) SelectItem(*first);
}

void ShopManager::SelectItem(ShopItem& item) {
  if (ShopItem* previous = currentItem.get(); previous && previous != &item)
    if (vg::UiImage* back = previous->Back.get()) back->color = ShopIcons.ShopButtonOff;
  // Must be read before currentItem is overwritten. Repeated taps on a wearable flip selected: the
  // first sets it, the second clears it, the third sets it again. For other items it stays set.
  const bool again = currentItem.get() == &item;
  currentItem = &item;
  if (vg::UiImage* back = item.Back.get()) back->color = ShopIcons.ShopItemOn;
  GameItem* gameItem = item.GameItem.get();
  // A cell without an item is highlighted, but the panels keep what they showed.
  if (!gameItem) return;
  gameItem->UpdateItem();
  // A second tap on a wearable shows the hero without it in the preview room, once it exists.
  selected = !(again && selected && dynamic_cast<GameItemSkin*>(gameItem));
  if (ShowDebug) vg::log::info("item selected " + gameItem->DisplayName(), &object());
  // A free item needs no buy button: selecting it is enough to own it. Give ends in UpdateInfo, so
  // only the other path calls it here. If Give returns early nothing has changed hands.
  if (gameItem->ShopVariables.price == 0 && ItemAvailableForBuy(*gameItem))
    Give(*gameItem, false);
  else
    UpdateInfo();
}

// Null both when nothing is selected and when the selected cell has lost its item.
GameItem* ShopManager::CurrentItem() const {
  ShopItem* item = currentItem.get();
  return item ? item->GameItem.get() : nullptr;
}

// Brings the screen in line with the tables, the wallet and the loadout: first the cells of every
// category, then the buy, equip and info panels for the selected item. With no selection only the
// cells are refreshed.
void ShopManager::UpdateInfo() {
  if (vg::SceneObject* reset = Links.ResetVehicleButton.get()) reset->setActive(false);
  for (auto& [type, categories] : ShopStuff)
    for (auto& [category, items] : categories)
      for (ShopItem* shown : items) shown->Refresh();
  GameItem* item = CurrentItem();
  if (!item) return;
  StuffManager* stuff = StuffManager::Instance();
  const bool available = ItemAvailableForBuy(*item);
  const bool equipped = stuff && stuff->AlredyEquiped(*item);
  ManageBuyPanel(available, EnoughMoneyToBuyItem(*item));
  // Buying goes before equipping: an owned item with a MaxAmount of 0 that can still be bought
  // shows the buy panel and neither equip button.
  const bool equipable = ItemAvailableForEquip(*item) && !available;
  // A vehicle cannot be unequipped here: an equipped one makes the first argument false and shows
  // neither button.
  if (item->Type == ItemsTypes::Vehicle)
    ManageEquipButton(equipable && !equipped, false);
  else
    ManageEquipButton(equipable, equipped);

  if (ShopInfoPanelManager* info = Links.InfoPanelManager.get())
    info->ShowItemInfo(*item, BoughtAlredy(*item));
}

void ShopManager::ManageBuyPanel(bool available, bool enoughMoney) {
  GameItem* item = CurrentItem();
  if (vg::SceneObject* panel = Links.BuyPanel.get()) panel->setActive(available);
  // Exactly one of the two is switched on: buying when the balance suffices, the exchange when it
  // does not.
  if (vg::SceneObject* buy = Links.BuyButton.get()) buy->setActive(enoughMoney);
  if (vg::SceneObject* exchange = Links.OpenExchangPanelButton.get())
    exchange->setActive(!enoughMoney);
  const bool gems = item && item->ShopVariables.gemPrice;
  if (vg::Text* price = Links.Price.get(); price && item) {
    price->color = enoughMoney ? ShopIcons.AvailablePriceColor : ShopIcons.NotAvailablePriceColor;
    // Enough for the longest text: an int takes at most 11 characters, and the wording adds up to
    // 5 more.
    char text[48];
    const int shown = ShownPrice(item->ShopVariables.price, SalePercent(*item));
    std::snprintf(text, sizeof text, gems ? "%d gems" : "$ %d", shown);
    price->text = text;
  }
  if (vg::UiImage* icon = Links.PriceIcon.get()) {
    icon->spriteName = gems ? ShopIcons.Gems : ShopIcons.Money;
    // Without a sprite name the icon is hidden.
    icon->object().setActive(!icon->spriteName.empty());
  }
  // The way to the money category is offered only when coins are short, not for gem prices.
  if (vg::SceneObject* money = Links.GoToMoneyButton.get()) money->setActive(!enoughMoney && !gems);
}

void ShopManager::ManageEquipButton(bool interactable, bool alreadyEquiped) {
  if (vg::SceneObject* equip = Links.EquipButton.get())
    equip->setActive(interactable && !alreadyEquiped);
  if (vg::SceneObject* unequip = Links.UnequipButton.get())
    unequip->setActive(interactable && alreadyEquiped);
}

// Looks through the cells filed under one category type for an item of class T that accepts the
// parameters, and returns the first match. The type is the category's: money items are filed under
// Bonus by categoryOf and must be asked for there. Both out parameters are written only on
// success.
template <class T>
T* ShopManager::GetShopItemByType(ItemsTypes type, const std::vector<std::any>& parametrs,
                                  ShopCategory*& category, ShopItem*& shopItem) {
  auto found = ShopStuff.find(type);
  if (found == ShopStuff.end()) return nullptr;
  for (auto& [c, items] : found->second)
    for (ShopItem* i : items)
      if (auto* t = dynamic_cast<T*>(i->GameItem.get()); t && t->SameParametrWithOther(parametrs)) {
        category = c;
        shopItem = i;
        return t;
      }
  return nullptr;
}

void ShopManager::JumpToMoneyCategory() {
  ShopCategory* category = nullptr;
  ShopItem* item = nullptr;
  if (!GetShopItemByType<GameItemBonus>(ItemsTypes::Bonus, {BonusTypes::Money}, category, item))
    return;
  // ChangeCategory selects the first item of the category, so the wanted item has to be selected
  // after it.
  ChangeCategory(*category);
  SelectItem(*item);
}

// Shows the first linked panel that serves the item's type. When none does, it returns false and
// leaves any open panel as it was.
bool ShopManager::OpenDialogPanel(GameItem& item) {
  ShopDialogPanel* panel = nullptr;
  for (const auto& ref : Links.DialogPanelPrefabs)
    if (ShopDialogPanel* p = ref.get(); p && p->Serves(item.Type)) {
      panel = p;
      break;
    }
  if (!panel) return false;
  // Only one panel is shown at a time; reopening the same one does not switch it off in between.
  if (ShopDialogPanel* old = currDialogPanel.get(); old && old != panel)
    old->object().setActive(false);
  if (vg::SceneObject* placeholder = Links.DialogPanelPlaceholder.get())
    placeholder->setActive(true);
  panel->object().setActive(true);
  // UpdateDialogPanel works on the current panel, so it has to be set before that call.
  currDialogPanel = panel;
  UpdateDialogPanel(&item);
  return true;
}

void ShopManager::UpdateDialogPanel(GameItem* item) {
  if (ShopDialogPanel* panel = currDialogPanel.get()) panel->UpdatePanel(item);
}

void ShopManager::CloseDialogPanel() {
  if (ShopDialogPanel* panel = currDialogPanel.get()) panel->object().setActive(false);
  if (vg::SceneObject* placeholder = Links.DialogPanelPlaceholder.get())
    placeholder->setActive(false);
  // Forgetting the panel turns later updates into no-ops until another one is opened.
  currDialogPanel.reset();
}

// Discards the old buttons and lists and builds new ones from the registry. ShopStuff keeps plain
// pointers to the cells, so FillShopStuffDictionary must run after this and before the next
// UpdateInfo.
void ShopManager::GenerateUI() {
  vg::SceneObject* categories = Links.Categories.get();
  vg::SceneObject* elements = Links.Elements.get();
  ItemsManager* registry = ItemsManager::Instance();
  if (!categories || !elements || !registry) return;
  // Destroying a child changes the parent's list, so the loop walks a copy.
  for (vg::Transform* t : std::vector<vg::Transform*>(categories->transform().children()))
    vg::engine().destroyImmediate(&t->object());
  for (vg::Transform* t : std::vector<vg::Transform*>(elements->transform().children()))
    vg::engine().destroyImmediate(&t->object());
  activeCategory.reset();
  currentItem.reset();

  // Remembers the types in the order the registry first yields them, which the map cannot do as it
  // sorts by type. A type without a visible item gets no button.
  std::vector<ItemsTypes> order;
  std::map<ItemsTypes, std::vector<GameItem*>> byType;
  for (auto& [id, item] : registry->Items) {
    if (item->ShopVariables.isDivision || item->ShopVariables.HideInShop) continue;
    const ItemsTypes type = categoryOf(item->Type);
    if (!byType.count(type)) order.push_back(type);
    byType[type].push_back(item);
  }

  vg::Scene& scene = *object().scene();
  constexpr float kCategoryWidth = 196.0f, kItemWidth = 236.0f, kItemHeight = 200.0f;
  constexpr int kColumns = 4;
  for (size_t c = 0; c < order.size(); ++c) {
    const ItemsTypes type = order[c];
    const std::string typeName(vg::enumName(type).value_or("Other"));
    // Buttons stand side by side, 8 units apart: the third one, with c = 2, starts at 2 * 204 =
    // 408.
    vg::RectTransform* button =
        uiObject(scene, "Category" + typeName, categories->transform(), {0, 1},
                 {c * (kCategoryWidth + 8.0f), 0}, {kCategoryWidth, 64});
    auto* back = button->object().addComponent<vg::UiImage>();
    back->color = ShopIcons.ShopButtonOff;
    auto* category = button->object().addComponent<ShopCategory>();
    category->CategoryType = type;
    category->Title = categoryTitle(type);
    category->Back = back;
    category->Label =
        label(scene, "Text", button->transform(), {0.5f, 0.5f}, {0, 0}, {kCategoryWidth, 64}, 28);
    // The lambda holds a plain pointer; button and category sit on the same object, so they go
    // away together.
    button->object().addComponent<vg::Button>()->onClick.addListener(
        [category] { category->OnClick(); });

    // All lists lie in the same place; ChangeCategory hides the previous one when it shows
    // another.
    vg::RectTransform* list = uiObject(scene, "List" + typeName, elements->transform(), {0, 1},
                                       {0, 0}, {kColumns * kItemWidth, 600});
    category->Container = &list->object();
    const auto& items = byType[type];
    for (size_t i = 0; i < items.size(); ++i) {
      GameItem* item = items[i];
      // Cells fill rows of four from the top left: i = 5 falls in column 1 of row 1, at x = 236
      // and y = -208.
      const float x = static_cast<float>(i % kColumns) * kItemWidth;
      const float y = -static_cast<float>(i / kColumns) * (kItemHeight + 8.0f);
      vg::RectTransform* cell = uiObject(scene, item->object().name(), list->transform(), {0, 1},
                                         {x, y}, {kItemWidth - 8.0f, kItemHeight});
      auto* cellBack = cell->object().addComponent<vg::UiImage>();
      cellBack->color = ShopIcons.ShopButtonOff;
      auto* shopItem = cell->object().addComponent<ShopItem>();
      shopItem->GameItem = item;
      shopItem->Back = cellBack;
      vg::RectTransform* icon =
          uiObject(scene, "Icon", cell->transform(), {0.5f, 1}, {0, -12}, {96, 96});
      auto* iconImage = icon->object().addComponent<vg::UiImage>();
      iconImage->raycastTarget = false;
      iconImage->preserveAspect = true;
      shopItem->Icon = iconImage;
      shopItem->Label =
          label(scene, "Name", cell->transform(), {0.5f, 0}, {0, 44}, {kItemWidth - 16.0f, 36}, 24);
      shopItem->State =
          label(scene, "State", cell->transform(), {0.5f, 0}, {0, 8}, {kItemWidth - 16.0f, 34}, 24);
      cell->object().addComponent<vg::Button>()->onClick.addListener(
          [shopItem] { shopItem->OnClick(); });
      // Called once the item, icon and labels are linked to the cell.
      shopItem->SetUP();
      if (item->IsPlaceholder()) cellBack->color = ShopIcons.LockedItem;
    }
    category->SetUP();
  }
  if (ShowDebug) vg::log::info("Shop UI is generated", &object());
}

// Reads the index from the objects on screen, not from the registry, so it holds exactly the cells
// that exist. A category without a list still gets an entry, with no items.
void ShopManager::FillShopStuffDictionary() {
  ShopStuff.clear();
  for (ShopCategory* category : GetShopCategores()) {
    auto& items = ShopStuff[category->CategoryType][category];
    if (vg::SceneObject* list = category->Container.get())
      for (vg::Transform* t : list->transform().children())
        if (auto* item = t->object().getComponent<ShopItem>()) items.push_back(item);
  }
}

// Returns the categories in the order of their buttons, which makes the front one the category
// Enable opens.
std::vector<ShopCategory*> ShopManager::GetShopCategores() const {
  std::vector<ShopCategory*> out;
  if (vg::SceneObject* categories = Links.Categories.get())
    for (vg::Transform* t : categories->transform().children())
      if (auto* c = t->object().getComponent<ShopCategory>()) out.push_back(c);
  return out;
}

ShopCategory* ShopManager::GetFirstCategory() const {
  auto all = GetShopCategores();
  return all.empty() ? nullptr : all.front();
}

// Children that are not shop cells are passed over; a missing or empty list gives null.
ShopItem* ShopManager::GetFirstItemInCategory(ShopCategory& category) const {
  if (vg::SceneObject* list = category.Container.get())
    for (vg::Transform* t : list->transform().children())
      if (auto* item = t->object().getComponent<ShopItem>()) return item;
  return nullptr;
}

// Searches all categories for the cell of an item id. On failure it returns false and leaves both
// out parameters as they were.
bool ShopManager::GetShopItem(int itemId, ShopItem*& item, ShopCategory*& category) const {
  for (const auto& [type, categories] : ShopStuff)
    for (const auto& [c, items] : categories)
      for (ShopItem* i : items)
        if (i->GameItem && i->GameItem->ID == itemId) {
          item = i;
          category = c;
          return true;
        }
  return false;
}

// The template's body is in this .cpp, so each item class that other files ask for needs its own
// instantiation here, or linking fails.
template GameItemBonus* ShopManager::GetShopItemByType<GameItemBonus>(ItemsTypes,
                                                                      const std::vector<std::any>&,
                                                                      ShopCategory*&, ShopItem*&);
template GameItemAmmo* ShopManager::GetShopItemByType<GameItemAmmo>(ItemsTypes,
                                                                    const std::vector<std::any>&,
                                                                    ShopCategory*&, ShopItem*&);
