/*
 * Keeps each relation table twice: defaults, read from JSON or set directly, and current copies
 * that lookups read and the game changes. Loading or replacing the defaults overwrites the current
 * copies, and so does enabling or disabling. Lookups scan in row order and take the first match;
 * GetPlayerRelations and GetNpcRelations also append a record when none is found. Saving and
 * loading cover only the hero's standings, without the ignored factions.
 */
#include "npc/RelationManager.h"

#include <cmath>
#include <cstdio>
#include <optional>
#include <string>

#include "engine/core/Log.h"
#include "engine/json/Json.h"

namespace Game::Factions {
namespace {

// Exact, case-sensitive match against the enumeration's names. Anything but a string gives no
// value, including the null that callers pass for a missing key, so that row is reported and
// skipped.
template <class E>
std::optional<E> EnumFromName(const vg::Json& value) {
  if (!value.is_string()) return std::nullopt;
  const std::string& name = value.get_ref<const std::string&>();
  for (const auto& [n, v] : vg::EnumNames<E>::list())
    if (n == name) return v;
  return std::nullopt;
}

void RowError(std::string_view fileName, const char* table, size_t row, const char* why) {
  char line[256];
  // The length is passed explicitly because a string_view need not end in a zero. A message longer
  // than the buffer is cut off.
  std::snprintf(line, sizeof line, "%.*s: %s row %zu skipped: %s",
                static_cast<int>(fileName.size()), fileName.data(), table, row, why);
  vg::log::error(line);
}

}  // namespace

// Standings with these factions are neither written by SavePlayerRelations nor taken from stored
// data, so a load leaves them at their defaults.
RelationManager::RelationManager() : ignoredFactionsToSave{Faction::Police, Faction::Civilian} {}

bool RelationManager::LoadDefaults(std::string_view text, std::string_view fileName) {
  // Emptied before parsing, so a failed read leaves no old rows behind; RebuildCurrent then
  // empties the current tables too.
  m_DefaultPlayerRaltions.clear();
  m_DefaultNPCRelations.clear();
  vg::Json root;
  std::string error;
  if (!vg::json::tryParse(text, root, &error) || !root.is_object()) {
    std::string line = std::string(fileName) + ": relation tables not read: " +
                       (error.empty() ? std::string("expected a JSON object") : error);
    vg::log::error(line);
    RebuildCurrent();
    return false;
  }
  // A missing table, or one that is not an array, is simply left empty and the load still
  // succeeds.
  if (auto it = root.find("PlayerRelations"); it != root.end() && it->is_array()) {
    for (size_t row = 0; row < it->size(); ++row) {
      const vg::Json& r = (*it)[row];
      if (!r.is_object()) {
        RowError(fileName, "PlayerRelations", row, "expected an object");
        continue;
      }
      auto faction = EnumFromName<Faction>(r.value("Faction", vg::Json()));
      if (!faction) {
        RowError(fileName, "PlayerRelations", row, "unknown faction name");
        continue;
      }
      // A row without Value counts as 0, while one with a value of the wrong type is skipped.
      const vg::Json value = r.value("Value", vg::Json(0.0));
      if (!value.is_number() || !std::isfinite(value.get<double>())) {
        RowError(fileName, "PlayerRelations", row, "Value is no finite number");
        continue;
      }
      m_DefaultPlayerRaltions.push_back({*faction, value.get<float>()});
    }
  }
  if (auto it = root.find("NpcRelations"); it != root.end() && it->is_array()) {
    for (size_t row = 0; row < it->size(); ++row) {
      const vg::Json& r = (*it)[row];
      if (!r.is_object()) {
        RowError(fileName, "NpcRelations", row, "expected an object");
        continue;
      }
      auto first = EnumFromName<Faction>(r.value("First", vg::Json()));
      auto second = EnumFromName<Faction>(r.value("Second", vg::Json()));
      // A missing Relations key means Neutral; a present but unknown name drops the row.
      auto relations = EnumFromName<Relations>(r.value("Relations", vg::Json("Neutral")));
      if (!first || !second) {
        RowError(fileName, "NpcRelations", row, "unknown faction name");
        continue;
      }
      if (!relations) {
        RowError(fileName, "NpcRelations", row, "unknown relations name");
        continue;
      }
      m_DefaultNPCRelations.push_back({*first, *second, *relations});
    }
  }
  RebuildCurrent();
  return true;
}

void RelationManager::SetDefaults(std::vector<PlayerRelations> players,
                                  std::vector<NpcRelations> pairs) {
  m_DefaultPlayerRaltions = std::move(players);
  m_DefaultNPCRelations = std::move(pairs);
  RebuildCurrent();
}

// Whole-table copies, so records appended during the run disappear and references from
// GetPlayerRelations must not be used afterwards.
void RelationManager::RebuildCurrent() {
  m_PlayerRelationsListVariable = m_DefaultPlayerRaltions;
  m_NPCRelationsListVariable = m_DefaultNPCRelations;
}

PlayerRelations& RelationManager::GetPlayerRelations(Faction f) {
  for (auto& r : m_PlayerRelationsListVariable)
    if (r.NpcFaction == f) return r;
  // The returned reference lasts only until the table next grows or is rebuilt, so use it at once
  // and do not store it.
  return m_PlayerRelationsListVariable.emplace_back(PlayerRelations{f, 0.0f});
}

float RelationManager::GetPlayerRelation(Faction f) const {
  for (const auto& r : m_PlayerRelationsListVariable)
    if (r.NpcFaction == f) return r.RelationValue;
  return 0.0f;
}

float RelationManager::GetPlayerDefaultRelation(Faction f) const {
  for (const auto& r : m_DefaultPlayerRaltions)
    if (r.NpcFaction == f) return r.RelationValue;
  return 0.0f;
}

Relations RelationManager::GetNpcRelations(Faction a, Faction b) {
  for (const auto& r : m_NPCRelationsListVariable)
    if (r.Describes(a, b)) return r.TheirRelations;
  // Asking about an unlisted pair therefore changes the table and raises CountNPCRelations, which
  // is why this lookup is not const.
  m_NPCRelationsListVariable.push_back({a, b, Relations::Neutral});
  return Relations::Neutral;
}

bool RelationManager::IsIgnoredToSave(Faction f) const {
  for (Faction ignored : ignoredFactionsToSave)
    if (ignored == f) return true;
  return false;
}

void RelationManager::LoadPlayerRalationVariables(std::span<const int> factions,
                                                  std::span<const float> values) {
  m_PlayerRelationsListVariable = m_DefaultPlayerRaltions;
  // The shorter list sets the limit: with three factions and two values, the third faction keeps
  // its default.
  const size_t count = std::min(factions.size(), values.size());
  for (size_t i = 0; i < count; ++i) {
    // Checked on the raw integer before the cast, so a stored number that matches no faction is
    // passed over.
    if (!IsKnownFaction(factions[i])) continue;
    const Faction f = static_cast<Faction>(factions[i]);
    if (IsIgnoredToSave(f)) continue;
    // Goes through the appending lookup, so a stored faction without a default row still gets its
    // value.
    GetPlayerRelations(f).RelationValue = values[i];
  }
}

void RelationManager::SavePlayerRelations(std::vector<int>& factions,
                                          std::vector<float>& values) const {
  // Appends to both lists in step, so equal indices belong together. Neither list is cleared
  // first; entries already in them stay in front.
  for (const auto& r : m_PlayerRelationsListVariable) {
    if (IsIgnoredToSave(r.NpcFaction)) continue;
    factions.push_back(static_cast<int>(r.NpcFaction));
    values.push_back(r.RelationValue);
  }
}

}  // namespace Game::Factions
