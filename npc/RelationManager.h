#pragma once
// The designers' relation tables and the ones the running game changes: the
// hero's standings and the faction pair table. Enabling or disabling the
// tables rebuilds the current ones from the defaults, so what a run adds does
// not outlive it.
//
// The defaults are read from a JSON text resource (resources/Config/Relations):
//   {"PlayerRelations": [{"Faction": "Gang", "Value": 0}, ...],
//    "NpcRelations": [{"First": "Civilian", "Second": "Police", "Relations": "Friendly"}, ...]}
// Faction and relation names as in the enumerations; Value any finite number.
// A row with an unknown name or a wrong type is skipped with an error naming
// the file and the row.
#include <span>
#include <string_view>
#include <vector>

#include "npc/NpcRelations.h"
#include "npc/PlayerRelations.h"

namespace Game::Factions {

class RelationManager {
 public:
  RelationManager();

  // Replaces the default tables with the ones in text; false when the text is
  // no JSON object (the defaults are then left empty).
  bool LoadDefaults(std::string_view text, std::string_view fileName);
  void SetDefaults(std::vector<PlayerRelations> players, std::vector<NpcRelations> pairs);

  void OnEnable() { RebuildCurrent(); }
  void OnDisable() { RebuildCurrent(); }

  // The current record for f, appended at 0 when missing.
  PlayerRelations& GetPlayerRelations(Faction f);
  // The current value, 0 when missing (no record made).
  float GetPlayerRelation(Faction f) const;
  float GetPlayerDefaultRelation(Faction f) const;
  const PlayerRelations& GetPlayerRelation(int index) const {
    return m_PlayerRelationsListVariable[index];
  }
  const NpcRelations& GetNPCRelation(int index) const { return m_NPCRelationsListVariable[index]; }
  // First matching pair of the current table; a missing pair is appended as
  // Neutral. Equal factions get no special answer here.
  Relations GetNpcRelations(Faction a, Faction b);

  // Standings rebuilt from the defaults, then each stored faction that is not
  // ignored takes its value; factions past the end of values keep theirs.
  void LoadPlayerRalationVariables(std::span<const int> factions, std::span<const float> values);
  void SavePlayerRelations(std::vector<int>& factions, std::vector<float>& values) const;

  int CountNPCRelations() const { return static_cast<int>(m_NPCRelationsListVariable.size()); }
  int CountPlayerRelations() const {
    return static_cast<int>(m_PlayerRelationsListVariable.size());
  }
  const std::vector<Faction>& IgnoredFactionToSave() const { return ignoredFactionsToSave; }
  bool IsIgnoredToSave(Faction f) const;

 private:
  void RebuildCurrent();

  std::vector<PlayerRelations> m_DefaultPlayerRaltions;
  std::vector<PlayerRelations> m_PlayerRelationsListVariable;
  std::vector<NpcRelations> m_DefaultNPCRelations;
  std::vector<NpcRelations> m_NPCRelationsListVariable;
  std::vector<Faction> ignoredFactionsToSave;
};

}  // namespace Game::Factions
