/*
 * Answers named axis, button and gesture queries from one of two sources, chosen on every call by
 * the static Mobile flag: the touch-control set or the engine's input. The public methods only
 * branch, and the private helpers ask the touch set, giving a neutral value when there is none, so
 * callers need no check of their own. InputManager::GameUpdate refreshes the flag before it runs
 * the preset, so a preset sees one source for the whole update.
 */
#include "controls_camera/InputWrapper.h"

#include "controls_camera/MobileControls.h"
#include "engine/input/Input.h"

namespace Game::Character::Input {

// Queries made before the first hub update therefore go to the engine's input.
bool InputWrapper::Mobile = false;

float InputWrapper::GetAxis(std::string_view name) {
  if (Mobile) return MobileAxis(name);
  return vg::Input::current().getAxis(name);
}

bool InputWrapper::GetButton(std::string_view name) {
  if (Mobile) return MobileButton(name, 0);
  return vg::Input::current().getButton(name);
}

bool InputWrapper::GetButtonDown(std::string_view name) {
  if (Mobile) return MobileButton(name, 1);
  return vg::Input::current().getButtonDown(name);
}

bool InputWrapper::GetButtonUp(std::string_view name) {
  if (Mobile) return MobileButton(name, 2);
  return vg::Input::current().getButtonUp(name);
}

float InputWrapper::GetZoom(std::string_view name) {
  return Mobile ? MobileZoom(name) : 0.0f;
}
float InputWrapper::GetRotation(std::string_view name) {
  return Mobile ? MobileRotation(name) : 0.0f;
}
vg::Vec2 InputWrapper::GetPan(std::string_view name) {
  return Mobile ? MobilePan(name) : vg::Vec2{};
}

using Mobile::MobileControls;

float InputWrapper::MobileAxis(std::string_view name) {
  // Looked up on each call instead of being cached, so a set that appears or goes away later is
  // followed.
  const MobileControls* set = MobileControls::Current();
  return set ? set->GetAxis(name) : 0.0f;
}

bool InputWrapper::MobileButton(std::string_view name, int query) {
  const MobileControls* set = MobileControls::Current();
  if (!set) return false;
  switch (query) {
    case 1:
      return set->GetButtonDown(name);
    case 2:
      return set->GetButtonUp(name);
    // Every query value other than 1 and 2 counts as held.
    default:
      return set->GetButton(name);
  }
}

float InputWrapper::MobileZoom(std::string_view name) {
  const MobileControls* set = MobileControls::Current();
  return set ? set->GetZoom(name) : 0.0f;
}

float InputWrapper::MobileRotation(std::string_view name) {
  const MobileControls* set = MobileControls::Current();
  return set ? set->GetRotation(name) : 0.0f;
}

vg::Vec2 InputWrapper::MobilePan(std::string_view name) {
  MobileControls* set = MobileControls::Current();
  return set ? set->GetPan(name) : vg::Vec2{};
}

}  // namespace Game::Character::Input
