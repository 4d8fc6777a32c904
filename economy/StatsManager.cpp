/*
 * Joins the upgrade table with the stored stat levels and derives the stamina settings from them.
 * Init() loads the table if it is empty, copies the levels into its rows and then sets up stamina.
 * SaveStat() stores a level and runs Init() again on the current manager, so the rows follow the
 * profile.
 */
#include "economy/StatsManager.h"

#include <algorithm>

#include "core/BaseProfile.h"
#include "engine/core/Engine.h"
#include "engine/core/EnumNames.h"
#include "engine/core/Log.h"
#include "engine/core/Resources.h"

namespace {
StatsManager* instance = nullptr;

// A new game in the menu must clear the stat levels before any hero exists.
[[maybe_unused]] const bool registeredAtStart = [] {
  StatsManager::RegisterProgressKeys();
  return true;
}();
}  // namespace

StatsManager::StatsManager() = default;

StatsManager::~StatsManager() {
  // Destroying a second manager must not unregister the first.
  if (instance == this) instance = nullptr;
}

StatsManager* StatsManager::Instance() {
  return instance;
}

std::string StatsManager::StatKey(StatsList stat) {
  if (auto name = vg::enumName(stat)) return std::string(*name);
  return std::to_string(static_cast<int>(stat));
}

std::vector<std::string> StatsManager::StatKeys() {
  std::vector<std::string> keys;
  for (const auto& [name, value] : vg::EnumNames<StatsList>::list())
    if (value != StatsList::none) keys.emplace_back(name);
  return keys;
}

void StatsManager::RegisterProgressKeys() {
  BaseProfile::RegisterProgressKeys(BaseProfile::ProgressKeys::StatsList, StatKeys());
}

void StatsManager::Init() {
  // The first manager to get here stays current until it is destroyed.
  if (!instance) instance = this;
  RegisterProgressKeys();
  if (upgradeValues.Count() == 0) LoadUpgradeList();
  // The levels go into the rows before UpdateStats() reads the stamina row.
  UpdateSpentPoints();
  UpdateStats(true);
}

void StatsManager::LoadUpgradeList() {
  if (!vg::Engine::hasCurrent()) return;
  auto text = vg::engine().resources().readText(UpgradeListResource);
  if (!text) {
    vg::log::error(std::string("StatsManager: no upgrade table \"") + UpgradeListResource +
                   "\"; every stat reads 0");
    return;
  }
  upgradeValues.LoadFromText(*text, UpgradeListResource);
}

void StatsManager::UpdateSpentPoints() {
  for (auto& row : upgradeValues.m_Details) row.SpentPoints = GetStat(row.stat);
}

void StatsManager::UpdateStats(bool resetCurrent) {
  const float max = GetPlayerStat(StatsList::Stamina);
  stamina.Setup(resetCurrent ? max : stamina.Current, max);
  // A table time of 0 would divide by zero: such stamina refills in one second.
  const float seconds = TimeForFullStaminaRegeneration > 0
                            ? static_cast<float>(TimeForFullStaminaRegeneration)
                            : 1.0f;
  // A maximum of 120 over 60 seconds gives 2 points per second.
  stamina.RegenPerSecond = max / seconds;
}

float StatsManager::GetPlayerStat(StatsList stat) const {
  const StatsMas* row = upgradeValues.GetStatMas(stat);
  return row ? row->ActualValue() : 0.0f;
}

int StatsManager::GetStat(StatsList stat) {
  const std::string key = StatKey(stat);
  // Reading never writes: a hero's start stores nothing for stats never bought.
  if (!BaseProfile::HasKey(key)) return 0;
  // A stored 7 is logged and read as 5, a stored -1 as 0; the clamped level is not written back
  // here.
  const int level = BaseProfile::ResolveOrHeal<int>(key, 0);
  if (level < 0 || level > MaxStatLevel) {
    vg::log::error("StatsManager: stored level " + std::to_string(level) + " of \"" + key +
                   "\" is outside 0.." + std::to_string(MaxStatLevel) + "; clamped");
    return std::clamp(level, 0, MaxStatLevel);
  }
  return level;
}

// The level is stored before Init(), which reads it back from the profile. Init() also sets
// current stamina to the new maximum. Listeners are told last, when the rows are up to date.
void StatsManager::SaveStat(StatsList stat, int level) {
  BaseProfile::StoreValue(std::clamp(level, 0, MaxStatLevel), StatKey(stat));
  if (StatsManager* current = instance) {
    current->Init();
    current->OnUpdateState(stat);
  }
}
