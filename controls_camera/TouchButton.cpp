/*
 * Turns touches on a screen element into presses of the virtual button ButtonName. Every way a
 * press can end goes through Release, which sends one button-up per press.
 */
#include "controls_camera/TouchButton.h"

#include "engine/core/Reflect.h"
#include "engine/input/Input.h"

namespace Game::GlobalComponent {

void TouchButton::describe(vg::TypeBuilder<TouchButton>& b) {
  b.field("ButtonName", &TouchButton::ButtonName);
}
VG_REGISTER(TouchButton, "TouchButton")

void TouchButton::onEnable() {
  vg::Input::current().virtualInput().registerButton(ButtonName);
}

void TouchButton::onDisable() {
  // Disabling in mid-press may mean no pointer-up arrives, which would leave the virtual button
  // held.
  Release();
}

void TouchButton::onApplicationFocus(bool focused) {
  if (!focused) Release();
}

void TouchButton::onPointerDown(vg::PointerEventData&) {
  held_ = true;
  vg::Input::current().virtualInput().setButtonDown(ButtonName);
}

void TouchButton::onPointerUp(vg::PointerEventData&) {
  Release();
}

void TouchButton::Release() {
  // A pointer-up after a focus loss finds held_ already false and sends nothing more.
  if (!held_) return;
  held_ = false;
  vg::Input::current().virtualInput().setButtonUp(ButtonName);
}

}  // namespace Game::GlobalComponent
