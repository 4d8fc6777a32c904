/*
 * Reads and writes the quest values through BaseProfile. The key strings in the getters, the
 * setters and RegisterProgressKeys must stay the same, or a new game would clear a key that is no
 * longer used.
 */
#include "quests/QwestProfile.h"

#include "core/BaseProfile.h"

namespace {
// A new game in the menu clears the quest keys before any hub exists.
[[maybe_unused]] const bool registeredAtStart = [] {
  QwestProfile::RegisterProgressKeys();
  return true;
}();
}  // namespace

void QwestProfile::RegisterProgressKeys() {
  BaseProfile::RegisterProgressKeys(BaseProfile::ProgressKeys::QwestProfileList,
                                    {"QwestStatus", "QwestArrow"});
}

std::map<std::string, bool> QwestProfile::QwestStatus() {
  return BaseProfile::ResolveOrHeal<std::map<std::string, bool>>("QwestStatus", {});
}

void QwestProfile::SetQwestStatus(const std::map<std::string, bool>& status) {
  BaseProfile::StoreValue(status, "QwestStatus");
}

bool QwestProfile::QwestArrow() {
  // True is the fallback, so the mark starts out shown.
  return BaseProfile::ResolveOrHeal<bool>("QwestArrow", true);
}

void QwestProfile::SetQwestArrow(bool on) {
  BaseProfile::StoreValue(on, "QwestArrow");
}
