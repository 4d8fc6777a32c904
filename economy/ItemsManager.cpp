/*
 * Builds the catalogue of game items and looks them up by id or by bonus. start calls Init, which
 * fills the upgrade table and then walks the item components under this object. CheckItem filters
 * out bad data, AddItem claims the id, and the item's own Init runs last. The map holds bare
 * pointers into the scene, so entries are usable only while those item objects live.
 */
#include "economy/ItemsManager.h"

#include "economy/GameItem.h"
#include "economy/GameItemBonus.h"
#include "economy/StatsManager.h"
#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/core/Reflect.h"
#include "engine/core/Resources.h"
#include "engine/core/SceneObject.h"

void ItemsManager::describe(vg::TypeBuilder<ItemsManager>& b) {
  b.field("ShowDebug", &ItemsManager::ShowDebug);
  b.method("Init", &ItemsManager::Init);
}
VG_REGISTER(ItemsManager, "ItemsManager")

namespace {
ItemsManager* instance = nullptr;
}  // namespace

ItemsManager* ItemsManager::Instance() {
  // Serves callers that arrive before awake. The manager found this way may not have run Init, so
  // its map can still be empty.
  if (!instance && vg::Engine::hasCurrent()) instance = vg::engine().findObjectOfType<ItemsManager>();
  return instance;
}

void ItemsManager::awake() {
  instance = this;
}

void ItemsManager::start() {
  Init();
}

void ItemsManager::onDestroy() {
  // Another manager may have taken the pointer since; only the current holder clears it.
  if (instance == this) instance = nullptr;
}

void ItemsManager::Init() {
  if (inited) return;
  // Set before the work starts, so a repeated or nested call returns at once.
  inited = true;
  instance = this;
  // Must come before assembly, because CheckItem tests stats against this table. A table that
  // already has rows is kept.
  if (playerUpgrades.Count() == 0) {
    if (auto text = vg::engine().resources().readText(StatsManager::UpgradeListResource))
      playerUpgrades.LoadFromText(*text, StatsManager::UpgradeListResource);
  }
  Items = AssembleGameitems();
}

GameItem* ItemsManager::GetItem(int id) {
  if (ShowDebug)
    for (const auto& [key, item] : Items)
      vg::log::info(std::to_string(key) + " : " + item->object().name(), &object());
  auto it = Items.find(id);
  return it != Items.end() ? it->second : nullptr;
}

std::map<int, GameItem*> ItemsManager::AssembleGameitems() {
  Items.clear();
  for (GameItem* item : object().getComponentsInChildren<GameItem>(true)) {
    // A refused item never reaches its Init, so it cannot affect shared values such as the weapon
    // extremes.
    if (!CheckItem(*item) || !AddItem(*item)) continue;
    item->Init();
  }
  return Items;
}

bool ItemsManager::CheckItem(const GameItem& item) const {
  std::vector<std::string> problems;
  // CheckData appends to the list, so one error can name several faults; an empty list means the
  // item passed.
  item.CheckData(playerUpgrades, problems);
  if (problems.empty()) return true;
  std::string text = "ItemsManager: item \"" + item.object().name() + "\" (id " +
                     std::to_string(item.ID) + ") left out: ";
  for (size_t i = 0; i < problems.size(); ++i) text += (i ? "; " : "") + problems[i];
  vg::log::error(text, &item.object());
  return false;
}

bool ItemsManager::AddItem(GameItem& item) {
  // A taken id is refused rather than replaced by a run-time one: a number
  // that changes between runs would lose the item's stored ownership or
  // hand it to another item.
  auto it = Items.find(item.ID);
  if (it != Items.end()) {
    vg::log::error("ItemsManager: item \"" + item.object().name() + "\" left out: id " +
                       std::to_string(item.ID) + " is already held by \"" +
                       it->second->object().name() + "\"",
                   &item.object());
    return false;
  }
  Items.emplace(item.ID, &item);
  if (ShowDebug)
    vg::log::info(std::to_string(item.ID) + " Added item name : " + item.object().name(),
                  &object());
  return true;
}

// Scans in ascending id order, so among bonuses with equal type and value the lowest id wins.
const GameItemBonus* ItemsManager::FindBonus(BonusTypes type, int value) {
  for (auto& [id, item] : Items)
    if (auto* bonus = dynamic_cast<const GameItemBonus*>(item);
        bonus && bonus->BonusType == type && bonus->BonusValue == value)
      return bonus;
  return nullptr;
}
