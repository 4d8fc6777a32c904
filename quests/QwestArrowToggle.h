#pragma once
// The settings switch of the on-screen quest mark: stored, and the mark refreshed.
#include "engine/core/Component.h"

class QwestArrowToggle : public vg::Component {
  VG_TYPE(QwestArrowToggle)
 public:
  void Toggle(bool isChecked);
};
