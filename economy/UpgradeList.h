#pragma once
// The upgrade table: one row per stat with its value at stat levels 0..5.
// Designer data in "Config/UpgradeList" (fields documented in that file).
#include <string>
#include <vector>

#include "core/BaseListScriptable.h"
#include "economy/StatsList.h"
#include "engine/core/TypeRegistry.h"

namespace vg {
template <class T>
class TypeBuilder;
}

struct StatsMas {
  VG_TYPE(StatsMas)
 public:
  static constexpr int LevelCount = 6;  // stat levels 0..5

  std::string name;
  StatsList stat = StatsList::none;
  std::vector<float> values;  // value at stat level 0..5 (six entries)
  int SpentPoints = 0;        // the current stat level, from the profile
  float bonusvalue = 0.0f;    // sum of worn-clothes bonuses
  // values[SpentPoints] + bonusvalue; the level is kept to the values present.
  float ActualValue() const;
};

class UpgradeList : public BaseListScriptable<StatsMas> {
  VG_TYPE(UpgradeList)
 public:
  // First row of that stat, or null.
  StatsMas* GetStatMas(StatsList stat);
  const StatsMas* GetStatMas(StatsList stat) const;
  void ResetBonusValues();
  // Rows from a JSON array text, or from an object holding the rows under
  // "m_Details"; "comment" keys are notes and skipped. False (the error logged
  // with where, the rows unchanged) when the text is not a usable table.
  bool LoadFromText(const std::string& jsonText, const std::string& where);
};
