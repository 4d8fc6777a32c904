/*
 * Holds the stat table in memory and fills it from JSON text. Loading runs in stages: parse, check
 * the top-level members, find the row array, strip the notes, decode into a local vector, and only
 * then replace the rows. Readers look a row up by stat and take ActualValue, which joins the value
 * at the current level with the bonus kept in the same row.
 */
#include "economy/UpgradeList.h"

#include <algorithm>

#include "engine/core/Log.h"
#include "engine/core/Reflect.h"
#include "engine/json/Json.h"

void StatsMas::describe(vg::TypeBuilder<StatsMas>& b) {
  b.field("name", &StatsMas::name)
      .field("stat", &StatsMas::stat)
      .field("values", &StatsMas::values)
      .field("SpentPoints", &StatsMas::SpentPoints)
      .field("bonusvalue", &StatsMas::bonusvalue);
}
VG_REGISTER(StatsMas, "StatsMas")

void UpgradeList::describe(vg::TypeBuilder<UpgradeList>& b) {
  b.field("m_Details", &UpgradeList::m_Details);
}
VG_REGISTER(UpgradeList, "UpgradeList")

float StatsMas::ActualValue() const {
  // A row without values is worth its bonus alone. Otherwise the level is clamped to the last
  // entry: with values 10, 12, 15, SpentPoints 5 and a bonus of 2 the index becomes 2 and the
  // result 17.
  if (values.empty()) return bonusvalue;
  const int last = static_cast<int>(values.size()) - 1;
  return values[static_cast<size_t>(std::clamp(SpentPoints, 0, last))] + bonusvalue;
}

StatsMas* UpgradeList::GetStatMas(StatsList stat) {
  for (auto& row : m_Details)
    if (row.stat == stat) return &row;
  return nullptr;
}

const StatsMas* UpgradeList::GetStatMas(StatsList stat) const {
  return const_cast<UpgradeList*>(this)->GetStatMas(stat);
}

// Levels and values stay, so the bonuses can be summed again from zero.
void UpgradeList::ResetBonusValues() {
  for (auto& row : m_Details) row.bonusvalue = 0.0f;
}

namespace {
void dropComments(vg::Json& row) {
  if (row.is_object()) row.erase("comment");
}
}  // namespace

bool UpgradeList::LoadFromText(const std::string& jsonText, const std::string& where) {
  vg::Json doc;
  std::string error;
  if (!vg::json::tryParse(jsonText, doc, &error)) {
    vg::log::error("UpgradeList: " + where + " is not JSON: " + error);
    return false;
  }
  // A misspelt key is refused here by name.
  if (doc.is_object())
    for (const auto& [key, value] : doc.items())
      if (key != "m_Details" && key != "comment") {
        vg::log::error("UpgradeList: " + where + ": unknown member \"" + key +
                       "\" (expected \"m_Details\" and \"comment\")");
        return false;
      }
  // An object without "m_Details" falls through as itself and fails the array check below.
  vg::Json rows = doc.is_object() && doc.contains("m_Details") ? doc["m_Details"] : doc;
  if (!rows.is_array()) {
    vg::log::error("UpgradeList: " + where +
                   ": expected an array of rows (or \"m_Details\"), found " +
                   vg::json::typeName(rows));
    return false;
  }
  // Removed before decoding, since StatsMas registers no "comment" field.
  for (auto& row : rows) dropComments(row);

  vg::LoadContext ctx;
  ctx.file = where;
  ctx.object = "UpgradeList";
  ctx.field = "m_Details";
  // Decoded aside so that a bad row leaves the current table whole.
  std::vector<StatsMas> read;
  try {
    vg::FieldCodec<std::vector<StatsMas>>::read(rows, read, ctx);
  } catch (const vg::DataError& e) {
    vg::log::error(std::string("UpgradeList: ") + e.what());
    return false;
  }
  // A wrong count only warns and the row is still used; with four values, level 5 reads the
  // fourth.
  for (const auto& row : read)
    if (static_cast<int>(row.values.size()) != StatsMas::LevelCount)
      vg::log::warning("UpgradeList: " + where + ": row \"" + row.name + "\" has " +
                       std::to_string(row.values.size()) + " values, expected " +
                       std::to_string(StatsMas::LevelCount) + " (stat levels 0 to 5)");
  m_Details = std::move(read);
  return true;
}
