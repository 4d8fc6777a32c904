#pragma once
// A combo effect that also shows trails while it runs.
#include <vector>

#include "combat/BaseComboVFX.h"

namespace vg {
class TrailRenderer;
}

class TrailedComboVFX : public BaseComboVFX {
  VG_TYPE(TrailedComboVFX)
 public:
  bool DebugLog_TrailedComboVFX = false;
  std::vector<vg::Ref<vg::TrailRenderer>> Trails;

  void ActivateFX() override;
  void DeactivateFX() override;
};
