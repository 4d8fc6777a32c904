/*
 * Refills a fixed set of records from the hub's active quests each time the panel opens.
 * ReloadRecords clears and hides them all, assigns quests and shows those records, then has
 * ReviewRecords colour them, which can also run alone when only the mark changed.
 */
#include "quests/QwestPanelManager.h"

#include "engine/core/Reflect.h"
#include "engine/core/SceneObject.h"
#include "quests/GameEventManager.h"
#include "quests/QwestUIRecord.h"

void QwestPanelManager::describe(vg::TypeBuilder<QwestPanelManager>& b) {
  b.field("markColor", &QwestPanelManager::markColor)
      .field("defaultColor", &QwestPanelManager::defaultColor)
      .field("Records", &QwestPanelManager::Records);
  b.method("OnPanelOpen", &QwestPanelManager::OnPanelOpen);
}
VG_REGISTER(QwestPanelManager, "QwestPanelManager")

void QwestPanelManager::OnPanelOpen() {
  if (GameEventManager::Find()) ReloadRecords();
}

void QwestPanelManager::ReloadRecords() {
  for (vg::Ref<QwestUIRecord>& r : Records) {
    if (!r) continue;
    // An unassigned record must hold no quest, or ReviewRecords would still colour it.
    r->qwest = nullptr;
    r->object().setActive(false);
  }
  GameEventManager* hub = GameEventManager::Find();
  const auto& active = hub ? hub->ActiveQwests() : std::vector<Qwest*>{};
  // Record 0 is kept back, so 4 records show at most 3 quests; further ones are not listed.
  for (size_t k = 0; k < active.size() && k + 1 < Records.size(); ++k) {
    QwestUIRecord* r = Records[k + 1].get();
    if (!r) continue;
    r->qwest = active[k];
    if (r->Label) r->Label->text = active[k]->GetQwestStatus();
    r->object().setActive(true);
  }
  if (active.empty() && !Records.empty() && Records[0]) Records[0]->object().setActive(true);
  ReviewRecords();
}

void QwestPanelManager::ReviewRecords() {
  GameEventManager* hub = GameEventManager::Find();
  for (vg::Ref<QwestUIRecord>& r : Records) {
    if (!r || !r->qwest || !r->Background) continue;
    r->Background->color = hub && hub->MarkedQwest == r->qwest ? markColor : defaultColor;
  }
}
