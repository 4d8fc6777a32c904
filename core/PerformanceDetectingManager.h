#pragma once
// The menu's gate to the first-run measurement: until "PerformanceDetected"
// is stored, the menu hides its first panel and loads "PerformanceDetecting"
// through the scene loader on this object.
#include "engine/core/Component.h"
#include "engine/core/Object.h"

class MenuPanelManager;

class PerformanceDetectingManager : public vg::Component {
  VG_TYPE(PerformanceDetectingManager)
 public:
  vg::Ref<::MenuPanelManager> MenuPanelManager;

  void start() override;
};
