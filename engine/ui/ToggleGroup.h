#pragma once
// Keeps at most one of its toggles on (exactly one unless switching off is allowed).
#include <vector>

#include "engine/core/Component.h"

namespace vg {

class Toggle;

class ToggleGroup : public Component {
  VG_TYPE(ToggleGroup)
 public:
  bool allowSwitchOff = false;

  void registerToggle(Toggle* t);
  void unregisterToggle(Toggle* t);
  // Called by a toggle turning on: the others go off.
  void notifyOn(Toggle* t);
  bool anyOn() const;
  const std::vector<Toggle*>& toggles() const { return toggles_; }

 private:
  std::vector<Toggle*> toggles_;
};

}  // namespace vg
