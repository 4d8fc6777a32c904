/*
 * Stores the switch first and then asks the hub to refresh, so the refresh runs with the new
 * setting; without a hub it is just stored.
 */
#include "quests/QwestArrowToggle.h"

#include "engine/core/Reflect.h"
#include "quests/GameEventManager.h"
#include "quests/QwestProfile.h"

void QwestArrowToggle::describe(vg::TypeBuilder<QwestArrowToggle>& b) {
  b.method("Toggle", &QwestArrowToggle::Toggle);
}
VG_REGISTER(QwestArrowToggle, "QwestArrowToggle")

void QwestArrowToggle::Toggle(bool isChecked) {
  QwestProfile::SetQwestArrow(isChecked);
  if (GameEventManager* hub = GameEventManager::Find()) hub->RefreshQwestArrow();
}
