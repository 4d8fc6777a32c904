/*
 * Loads the stat icon list from JSON and looks entries up by stat. Shipped reads the resource text
 * on first use and passes it to LoadFromText, which parses, decodes and only then replaces the
 * entries.
 */
#include "economy/StatIconList.h"

#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/core/Reflect.h"
#include "engine/core/Resources.h"
#include "engine/json/Json.h"

void StatIcon::describe(vg::TypeBuilder<StatIcon>& b) {
  b.field("icon", &StatIcon::icon)
      .field("statType", &StatIcon::statType)
      .field("statShowName", &StatIcon::statShowName);
}
VG_REGISTER(StatIcon, "StatIcon")

void StatIconList::describe(vg::TypeBuilder<StatIconList>& b) {
  b.field("m_Details", &StatIconList::m_Details);
}
VG_REGISTER(StatIconList, "StatIconList")

StatIcon StatIconList::GetDefinition(StatsList stat) const {
  for (const auto& entry : m_Details)
    if (entry.statType == stat) return entry;
  return {};
}

bool StatIconList::LoadFromText(const std::string& jsonText, const std::string& where) {
  vg::Json doc;
  std::string error;
  if (!vg::json::tryParse(jsonText, doc, &error)) {
    vg::log::error("StatIconList: " + where + " is not JSON: " + error);
    return false;
  }
  // Drops the top-level note before decoding, so the codec does not meet a key that is no field.
  if (doc.is_object()) doc.erase("comment");
  vg::LoadContext ctx;
  ctx.file = where;
  ctx.object = "StatIconList";
  // Decoding goes into a temporary, so a DataError halfway leaves m_Details as it was.
  StatIconList read;
  try {
    vg::FieldCodec<StatIconList>::read(doc, read, ctx);
  } catch (const vg::DataError& e) {
    vg::log::error(std::string("StatIconList: ") + e.what());
    return false;
  }
  m_Details = std::move(read.m_Details);
  return true;
}

const StatIconList& StatIconList::Shipped() {
  static StatIconList list;
  static bool loaded = false;
  if (!loaded && vg::Engine::hasCurrent()) {
    // Set before the read, so a failed load is logged once and not retried. Without a current
    // engine it stays false, and a later call can still load.
    loaded = true;
    if (auto text = vg::engine().resources().readText(Resource))
      list.LoadFromText(*text, Resource);
    else
      vg::log::error(std::string("StatIconList: no list \"") + Resource + "\"");
  }
  return list;
}
