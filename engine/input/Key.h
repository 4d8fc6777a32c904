#pragma once
// Key codes of the desktop keyboard and the mouse buttons, named as the
// bindings table and input scripts spell them ("W", "LeftShift", "Mouse0").
#include <cstdint>
#include <string_view>

#include "engine/core/EnumNames.h"

namespace vg {

// clang-format off
// The parameter is not named after a key: KEY_(X) must stay the key X.
#define VG_KEYS(KEY_) \
  KEY_(None) KEY_(A) KEY_(B) KEY_(C) KEY_(D) KEY_(E) KEY_(F) KEY_(G) KEY_(H) KEY_(I) KEY_(J) \
  KEY_(K) KEY_(L) KEY_(M) KEY_(N) KEY_(O) KEY_(P) KEY_(Q) KEY_(R) KEY_(S) KEY_(T) KEY_(U) \
  KEY_(V) KEY_(W) KEY_(X) KEY_(Y) KEY_(Z) KEY_(Alpha0) KEY_(Alpha1) KEY_(Alpha2) KEY_(Alpha3) \
  KEY_(Alpha4) KEY_(Alpha5) KEY_(Alpha6) KEY_(Alpha7) KEY_(Alpha8) KEY_(Alpha9) KEY_(Space) KEY_(Return) \
  KEY_(Escape) KEY_(Tab) KEY_(Backspace) KEY_(CapsLock) KEY_(Delete) KEY_(Insert) KEY_(Home) \
  KEY_(End) KEY_(PageUp) KEY_(PageDown) KEY_(UpArrow) KEY_(DownArrow) KEY_(LeftArrow) \
  KEY_(RightArrow) KEY_(LeftShift) KEY_(RightShift) KEY_(LeftControl) KEY_(RightControl) KEY_(LeftAlt) \
  KEY_(RightAlt) KEY_(Comma) KEY_(Period) KEY_(Minus) KEY_(Equals) KEY_(Slash) KEY_(Backslash) \
  KEY_(Semicolon) KEY_(Quote) KEY_(BackQuote) KEY_(LeftBracket) KEY_(RightBracket) KEY_(F1) \
  KEY_(F2) KEY_(F3) KEY_(F4) KEY_(F5) KEY_(F6) KEY_(F7) KEY_(F8) KEY_(F9) KEY_(F10) KEY_(F11) \
  KEY_(F12) KEY_(Keypad0) KEY_(Keypad1) KEY_(Keypad2) KEY_(Keypad3) KEY_(Keypad4) KEY_(Keypad5) \
  KEY_(Keypad6) KEY_(Keypad7) KEY_(Keypad8) KEY_(Keypad9) KEY_(KeypadPeriod) KEY_(KeypadEnter) \
  KEY_(KeypadPlus) KEY_(KeypadMinus) KEY_(KeypadMultiply) KEY_(KeypadDivide) KEY_(Mouse0) \
  KEY_(Mouse1) KEY_(Mouse2)
// clang-format on

enum class Key : uint16_t {
#define VG_KEY_ENUM(name) name,
  VG_KEYS(VG_KEY_ENUM)
#undef VG_KEY_ENUM
      Count
};

constexpr int kKeyCount = static_cast<int>(Key::Count);

// Case-insensitive; false for an unknown name.
bool keyFromName(std::string_view name, Key& out);
std::string_view keyName(Key key);

}  // namespace vg

// Designer fields of type Key read and write the same names (list in Key.cpp).
template <>
struct vg::EnumNames<vg::Key> {
  static constexpr bool defined = true;
  static const std::vector<std::pair<std::string_view, vg::Key>>& list();
};
