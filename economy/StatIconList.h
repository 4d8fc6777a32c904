#pragma once
// Icon and display name of each stat, for the shop's stat lines. Designer
// data in "Config/StatIconList": {"m_Details": [{"icon": sprite name,
// "statType": StatsList name, "statShowName": text}]}.
#include <string>

#include "core/BaseListScriptable.h"
#include "economy/StatsList.h"
#include "engine/core/TypeRegistry.h"

namespace vg {
template <class T>
class TypeBuilder;
}

struct StatIcon {
  VG_TYPE(StatIcon)
 public:
  std::string icon;  // resources/Sprites/<icon>.png
  StatsList statType = StatsList::none;
  std::string statShowName;
};

class StatIconList : public BaseListScriptable<StatIcon> {
  VG_TYPE(StatIconList)
 public:
  static constexpr const char* Resource = "Config/StatIconList";

  // The first entry of that stat, or an empty record.
  StatIcon GetDefinition(StatsList stat) const;
  // False (the error logged with where, the list unchanged) for unusable text.
  bool LoadFromText(const std::string& jsonText, const std::string& where);
  // The shipped list; empty (an error logged) when it cannot be read.
  static const StatIconList& Shipped();
};
