#pragma once
// The list of active quests in the pause panel: record k + 1 shows the k-th
// active quest, record 0 shows only when none is active; the marked quest's
// record has its own colour.
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/math/Color.h"

class QwestUIRecord;

class QwestPanelManager : public vg::Component {
  VG_TYPE(QwestPanelManager)
 public:
  vg::Color markColor{0.95f, 0.7f, 0.15f, 1};
  vg::Color defaultColor{0.25f, 0.28f, 0.36f, 1};
  std::vector<vg::Ref<QwestUIRecord>> Records;

  void onEnable() override { OnPanelOpen(); }
  void OnPanelOpen();
  void ReloadRecords();
  void ReviewRecords();
};
