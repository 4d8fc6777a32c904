/*
 * Passes one finger between two widgets. At rest the look pad is enabled; a press turns it off,
 * turns the aim pad on, forwards the event to it and pushes the named buttons down. While the
 * press lasts, drags go to the aim pad and update triggers the weapon attack each frame. Pointer
 * up, lost focus and disabling all go back through Release, and fire records whether the buttons
 * are down.
 */
#include "controls_camera/LookControlsSwitcher.h"

#include "controls_camera/IWeaponAttack.h"
#include "controls_camera/JoyPad.h"
#include "controls_camera/TouchPad.h"
#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/core/Reflect.h"
#include "engine/core/SceneObject.h"
#include "engine/input/Input.h"

void LookControlsSwitcher::describe(vg::TypeBuilder<LookControlsSwitcher>& b) {
  b.field("TouchPad", &LookControlsSwitcher::TouchPad)
      .field("JoyPad", &LookControlsSwitcher::JoyPad)
      .field("InputButtons", &LookControlsSwitcher::InputButtons);
}
VG_REGISTER(LookControlsSwitcher, "LookControlsSwitcher")

void LookControlsSwitcher::awake() {
  // Starting from the parent lets the search find pads that are siblings of this object; without a
  // parent it starts at the object itself.
  vg::SceneObject* around = transform().parent() ? &transform().parent()->object() : &object();
  // Inside this class TouchPad and JoyPad name the members, so the types need the leading ::.
  if (!TouchPad) TouchPad = around->getComponentInChildren<::TouchPad>(true);
  if (!JoyPad) JoyPad = around->getComponentInChildren<::JoyPad>(true);
  if (!TouchPad || !JoyPad) {
    vg::log::error(!TouchPad ? "Can't find `TouchPad`" : "Can't find `JoyPad`", &object());
    setEnabled(false);
    return;
  }
  vg::VirtualInput& vi = vg::Input::current().virtualInput();
  for (const std::string& name : InputButtons) vi.registerButton(name);
}

void LookControlsSwitcher::start() {
  if (TouchPad) TouchPad->setEnabled(true);
  wc = vg::engine().findObjectOfType<IWeaponAttack>();
}

void LookControlsSwitcher::onEnable() {
  if (JoyPad) JoyPad->ResetJoypadPosition();
}

void LookControlsSwitcher::onDisable() {
  Release();
}

void LookControlsSwitcher::onApplicationFocus(bool focused) {
  if (!focused) Release();
}

void LookControlsSwitcher::onPointerDown(vg::PointerEventData& e) {
  if (!TouchPad || !JoyPad) return;
  TouchPad->setEnabled(false);
  // Enabled before it gets the press, because JoyPad writes its axes only once its onEnable has
  // registered them.
  JoyPad->setEnabled(true);
  JoyPad->onPointerDown(e);
  vg::VirtualInput& vi = vg::Input::current().virtualInput();
  for (const std::string& name : InputButtons) vi.setButtonDown(name);
  fire = true;
}

void LookControlsSwitcher::onDrag(vg::PointerEventData& e) {
  if (fire && JoyPad) JoyPad->onDrag(e);
}

void LookControlsSwitcher::onPointerUp(vg::PointerEventData&) {
  Release();
}

void LookControlsSwitcher::Release() {
  if (JoyPad) {
    JoyPad->setEnabled(false);
    JoyPad->ResetJoyPad();
  }
  if (TouchPad) TouchPad->setEnabled(true);
  // Release also runs without a press, for example from onDisable, so the buttons go up only if a
  // press put them down.
  if (fire) {
    vg::VirtualInput& vi = vg::Input::current().virtualInput();
    for (const std::string& name : InputButtons) vi.setButtonUp(name);
  }
  fire = false;
}

void LookControlsSwitcher::update() {
  if (!fire) return;
  // Picks up a weapon component that did not exist yet at start; the search is repeated on firing
  // frames until one is found.
  if (!wc) wc = vg::engine().findObjectOfType<IWeaponAttack>();
  if (wc) wc->AttackWithWeapon();
}
