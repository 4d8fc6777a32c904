/*
 * Passes the clicks on a quest line to the hub, then has the list reload so that it shows the
 * result. Without a quest or a hub a click does nothing.
 */
#include "quests/QwestUIRecord.h"

#include "engine/core/Reflect.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Transform.h"
#include "quests/GameEventManager.h"
#include "quests/QwestPanelManager.h"
#include "quests/QwestTimerManager.h"

void QwestUIRecord::describe(vg::TypeBuilder<QwestUIRecord>& b) {
  b.field("Label", &QwestUIRecord::Label).field("Background", &QwestUIRecord::Background);
  b.method("RecordClick", &QwestUIRecord::RecordClick);
  b.method("CancelQwest", &QwestUIRecord::CancelQwest);
}
VG_REGISTER(QwestUIRecord, "QwestUIRecord")

namespace {
void Review(const QwestUIRecord& record) {
  // The panel is looked up through the parents; a record outside a panel has no list to reload.
  if (auto* list = record.object().getComponentInParent<QwestPanelManager>()) list->ReloadRecords();
}
}  // namespace

void QwestUIRecord::RecordClick() {
  GameEventManager* hub = GameEventManager::Find();
  if (!qwest || !hub || !hub->TaskSelectionAvailable()) return;
  hub->MarkedQwest = qwest;
  hub->RefreshQwestArrow();
  Review(*this);
}

void QwestUIRecord::CancelQwest() {
  GameEventManager* hub = GameEventManager::Find();
  if (!qwest || !hub) return;
  Qwest* q = qwest;
  // Stops the countdown only if it belongs to this quest, so that it does not fail the same quest
  // again later.
  if (QwestTimerManager* timer = QwestTimerManager::Find()) timer->QwestCanceled(*q);
  hub->QwestFailed(*q);
  Review(*this);
}
