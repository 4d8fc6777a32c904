#include "engine/input/VirtualInput.h"

namespace vg {

float VirtualInput::getAxis(std::string_view name) const {
  auto it = axes_.find(std::string(name));
  return it == axes_.end() ? 0.0f : it->second;
}

// A press set during frame N reads as "down" in frame N+1 only, whatever the
// order in which the control and the reader update.
void VirtualInput::setButtonDown(const std::string& name) {
  ButtonState& b = buttons_[name];
  if (b.held) return;
  b.held = true;
  b.downFrame = frame_;
}

void VirtualInput::setButtonUp(const std::string& name) {
  ButtonState& b = buttons_[name];
  if (!b.held) return;
  b.held = false;
  b.upFrame = frame_;
}

bool VirtualInput::getButton(std::string_view name) const {
  auto it = buttons_.find(std::string(name));
  return it != buttons_.end() && it->second.held;
}

bool VirtualInput::getButtonDown(std::string_view name) const {
  auto it = buttons_.find(std::string(name));
  return it != buttons_.end() && it->second.downFrame == frame_ - 1;
}

bool VirtualInput::getButtonUp(std::string_view name) const {
  auto it = buttons_.find(std::string(name));
  return it != buttons_.end() && it->second.upFrame == frame_ - 1;
}

}  // namespace vg
