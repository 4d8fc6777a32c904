#pragma once
// Answers every stat question of the hero, its weapons and its vehicles from
// the designers' upgrade table ("Config/UpgradeList"), the stat levels bought
// with upgrade points (stored in the profile) and worn-clothes bonuses.
// A plain object owned by the hero; the first one initialised is Instance().
#include <string>
#include <vector>

#include "economy/StatsList.h"
#include "economy/UpgradeList.h"
#include "engine/core/Event.h"
#include "player/CharacterStat.h"

class StatsManager {
 public:
  static constexpr const char* UpgradeListResource = "Config/UpgradeList";
  static constexpr int MaxStatLevel = 5;

  int TimeForFullStaminaRegeneration = 60;  // seconds
  CharacterStat stamina{"Stamina", 100.0f, 0.0f};
  UpgradeList upgradeValues;  // loaded from "Config/UpgradeList" when empty at Init
  vg::Event<StatsList> OnUpdateState;

  StatsManager();
  ~StatsManager();
  StatsManager(const StatsManager&) = delete;
  StatsManager& operator=(const StatsManager&) = delete;

  static StatsManager* Instance();

  void Init();
  void UpdateSpentPoints();
  void UpdateStats(bool resetCurrent);
  // ActualValue of the stat's row; 0 when the table has no row for it.
  float GetPlayerStat(StatsList stat) const;

  // The stored stat level (default 0); a stored level outside 0..5 is clamped.
  static int GetStat(StatsList stat);
  static void SaveStat(StatsList stat, int level);

  // The profile key of a stat's level: its StatsList member name.
  static std::string StatKey(StatsList stat);
  // Every stat's key, for the progress reset of a new game.
  static std::vector<std::string> StatKeys();
  // Hands the stat keys to the profile store's progress reset (done at
  // start-up and again at every Init, so a cleared registration heals).
  static void RegisterProgressKeys();

 private:
  void LoadUpgradeList();
};
