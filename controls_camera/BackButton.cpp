#include "controls_camera/BackButton.h"

#include <algorithm>

#include "engine/core/Reflect.h"
#include "engine/input/Input.h"

namespace Game::GlobalComponent {

bool BackButton::BackButtonsActive = true;
std::vector<vg::Ref<vg::Button>> BackButton::s_Buttons;

void BackButton::describe(vg::TypeBuilder<BackButton>&) {}
VG_REGISTER(BackButton, "BackButton")

vg::Button* BackButton::GetButton() {
  if (!_button) _button = getComponent<vg::Button>();
  return _button.get();
}

void BackButton::onEnable() {
  vg::Button* b = GetButton();
  if (!b) return;
  // Buttons destroyed without a disable leave empty entries; drop them here.
  std::erase_if(s_Buttons, [](const vg::Ref<vg::Button>& r) { return !r; });
  if (std::none_of(s_Buttons.begin(), s_Buttons.end(), [b](auto& r) { return r.get() == b; }))
    s_Buttons.emplace_back(b);
}

void BackButton::onDisable() {
  vg::Button* b = _button.get();
  std::erase_if(s_Buttons, [b](const vg::Ref<vg::Button>& r) { return !r || r.get() == b; });
}

void BackButton::update() {
  vg::Button* b = GetButton();
  if (!BackButtonsActive || !b || !vg::Input::current().getKeyDown(vg::Key::Escape)) return;
  if (!s_Buttons.empty() && s_Buttons.back().get() == b) b->click();
}

}  // namespace Game::GlobalComponent
