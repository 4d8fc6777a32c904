#pragma once
// Clears its trail whenever the object is enabled, so a pooled object does
// not draw a streak from where it was last.
#include "engine/core/Component.h"

namespace vg {
class TrailRenderer;
}

class TrailEffectSwitch : public vg::Component {
  VG_TYPE(TrailEffectSwitch)
 public:
  void awake() override;
  void onEnable() override;

 private:
  vg::Ref<vg::TrailRenderer> trail;
};
