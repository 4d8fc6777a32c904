#pragma once
// Named axes and buttons for the demo presets: the touch controls when Mobile
// is set, the platform's named axes and buttons otherwise.
#include <string_view>

#include "engine/math/Vec2.h"

namespace Game::Character::Input {

class InputWrapper {
 public:
  // Copied from InputManager.MobileInput at every hub update.
  static bool Mobile;

  static float GetAxis(std::string_view name);
  static bool GetButton(std::string_view name);
  static bool GetButtonDown(std::string_view name);
  static bool GetButtonUp(std::string_view name);
  // Touch-only gestures: 0 / zero on desktop.
  static float GetZoom(std::string_view name);
  static float GetRotation(std::string_view name);
  static vg::Vec2 GetPan(std::string_view name);

 private:
  // The touch-control set's answers, by control name; 0 / false when none exists.
  static float MobileAxis(std::string_view name);
  static bool MobileButton(std::string_view name, int query);  // 0 held, 1 down, 2 up
  static float MobileZoom(std::string_view name);
  static float MobileRotation(std::string_view name);
  static vg::Vec2 MobilePan(std::string_view name);
};

}  // namespace Game::Character::Input
