#pragma once
// Feeds one virtual axis from UI buttons (bound to SetAxis in the scene);
// the axis exists only while this component is enabled.
#include <string>

#include "engine/core/Component.h"
#include "engine/core/Object.h"

namespace Game::GlobalComponent {

class ControlButtonManager : public vg::Component {
  VG_TYPE(ControlButtonManager)
 public:
  std::string AxisName = "Vertical";

  void onEnable() override;
  void onDisable() override;

  void SetAxis(float value);

 private:
  std::string VirtualAxis;  // the name registered, empty while disabled
};

}  // namespace Game::GlobalComponent
