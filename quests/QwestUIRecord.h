#pragma once
// One line of the quest list: click marks its quest, the cancel button fails it.
#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiImage.h"

class Qwest;

class QwestUIRecord : public vg::Component {
  VG_TYPE(QwestUIRecord)
 public:
  vg::Ref<vg::Text> Label;
  vg::Ref<vg::UiImage> Background;
  Qwest* qwest = nullptr;

  void RecordClick();
  void CancelQwest();
};
