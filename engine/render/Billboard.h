#pragma once
// Turns its object to face the main camera every frame (labels, markers,
// world-space text), optionally only about the vertical axis.
#include "engine/core/Component.h"

namespace vg {

class Billboard : public Component {
  VG_TYPE(Billboard)
 public:
  bool uprightOnly = false;  // turn about world up only

  void lateUpdate() override;
};

}  // namespace vg
