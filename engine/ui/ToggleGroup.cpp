/*
 * Tracks the registered toggles and switches the rest off when one turns on, relying on that one
 * already reporting isOn().
 */
#include "engine/ui/ToggleGroup.h"

#include <algorithm>

#include "engine/core/Reflect.h"
#include "engine/ui/Toggle.h"

namespace vg {

void ToggleGroup::describe(TypeBuilder<ToggleGroup>& b) {
  b.field("allowSwitchOff", &ToggleGroup::allowSwitchOff);
}
VG_REGISTER(ToggleGroup, "ToggleGroup")

void ToggleGroup::registerToggle(Toggle* t) {
  if (std::find(toggles_.begin(), toggles_.end(), t) == toggles_.end()) toggles_.push_back(t);
}

void ToggleGroup::unregisterToggle(Toggle* t) {
  std::erase(toggles_, t);
}

void ToggleGroup::notifyOn(Toggle* on) {
  // Iterates over a copy because setIsOn runs event handlers, which may enable or disable toggles
  // and so change toggles_.
  for (Toggle* t : std::vector<Toggle*>(toggles_))
    if (t != on && t->isOn()) t->setIsOn(false);
}

bool ToggleGroup::anyOn() const {
  return std::any_of(toggles_.begin(), toggles_.end(), [](Toggle* t) { return t->isOn(); });
}

}  // namespace vg
