/*
 * Keeps a shared list of enabled back buttons in the order they were enabled and lets the last one
 * answer Escape. Each component adds its button on enable and takes it out on disable; its update
 * clicks the button only when that button is at the end of the list.
 */
#include "controls_camera/BackButton.h"

#include <algorithm>

#include "engine/core/Engine.h"
#include "engine/core/Reflect.h"
#include "engine/core/Time.h"
#include "engine/input/Input.h"

namespace Game::GlobalComponent {

bool BackButton::BackButtonsActive = true;
std::vector<vg::Ref<vg::Button>> BackButton::s_Buttons;
int64_t BackButton::s_clickedFrame = -1;
const void* BackButton::s_clickedEngine = nullptr;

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
  // With the entry gone, a later enable appends the button at the end again, which makes it the
  // next to answer.
  std::erase_if(s_Buttons, [b](const vg::Ref<vg::Button>& r) { return !r || r.get() == b; });
}

void BackButton::update() {
  vg::Button* b = GetButton();
  if (!BackButtonsActive || !b || !vg::Input::current().getKeyDown(vg::Key::Escape)) return;
  // One click per key press: the button enabled by this click waits for the next press.
  const void* engine = &vg::engine();
  // The engine is compared too, as a frame number alone can repeat under another engine.
  if (s_clickedFrame == vg::Time::frameCount() && s_clickedEngine == engine) return;
  if (!s_Buttons.empty() && s_Buttons.back().get() == b) {
    // Recorded before the click, since the click may change which button is last.
    s_clickedFrame = vg::Time::frameCount();
    s_clickedEngine = engine;
    b->click();
  }
}

}  // namespace Game::GlobalComponent
