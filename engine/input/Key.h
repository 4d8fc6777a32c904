#pragma once
// Key codes of the desktop keyboard and the mouse buttons, named as the
// bindings table and input scripts spell them ("W", "LeftShift", "Mouse0").
#include <cstdint>
#include <string_view>

namespace vg {

#define VG_KEYS(X)                                                                                 \
  X(None)                                                                                          \
  X(A) X(B) X(C) X(D) X(E) X(F) X(G) X(H) X(I) X(J) X(K) X(L) X(M) X(N) X(O) X(P) X(Q) X(R) X(S)   \
      X(T) X(U) X(V) X(W) X(X) X(Y) X(Z) X(Alpha0) X(Alpha1) X(Alpha2) X(Alpha3) X(Alpha4)         \
          X(Alpha5) X(Alpha6) X(Alpha7) X(Alpha8) X(Alpha9) X(Space) X(Return) X(Escape) X(Tab)    \
              X(Backspace) X(CapsLock) X(Delete) X(Insert) X(Home) X(End) X(PageUp) X(PageDown)    \
                  X(UpArrow) X(DownArrow) X(LeftArrow) X(RightArrow) X(LeftShift) X(RightShift)    \
                      X(LeftControl) X(RightControl) X(LeftAlt) X(RightAlt) X(Comma) X(Period)     \
                          X(Minus) X(Equals) X(Slash) X(Backslash) X(Semicolon) X(Quote)           \
                              X(BackQuote) X(LeftBracket) X(RightBracket) X(F1) X(F2) X(F3) X(F4)  \
                                  X(F5) X(F6) X(F7) X(F8) X(F9) X(F10) X(F11) X(F12) X(Keypad0)    \
                                      X(Keypad1) X(Keypad2) X(Keypad3) X(Keypad4) X(Keypad5)       \
                                          X(Keypad6) X(Keypad7) X(Keypad8) X(Keypad9)              \
                                              X(KeypadPeriod) X(KeypadEnter) X(KeypadPlus)         \
                                                  X(KeypadMinus) X(KeypadMultiply) X(KeypadDivide) \
                                                      X(Mouse0) X(Mouse1) X(Mouse2)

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
