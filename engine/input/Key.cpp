/*
 * Converts between key codes and their names through tables expanded from VG_KEYS, the list that
 * also makes the enum, so a key added there needs no edit here.
 */
#include "engine/input/Key.h"

#include <cctype>

namespace vg {

namespace {
// Indexed by the key's numeric value, which holds because the enum expands the same list in the
// same order.
constexpr std::string_view kNames[] = {
#define VG_KEY_NAME(name) #name,
    VG_KEYS(VG_KEY_NAME)
#undef VG_KEY_NAME
};

bool equalsNoCase(std::string_view a, std::string_view b) {
  if (a.size() != b.size()) return false;
  for (size_t i = 0; i < a.size(); ++i)
    if (std::tolower(static_cast<unsigned char>(a[i])) !=
        std::tolower(static_cast<unsigned char>(b[i])))
      return false;
  return true;
}
}  // namespace

// Full names are tried before the short forms; out is written only on success.
bool keyFromName(std::string_view name, Key& out) {
  for (int i = 0; i < kKeyCount; ++i)
    if (equalsNoCase(kNames[i], name)) {
      out = static_cast<Key>(i);
      return true;
    }
  // Digits and the usual short forms, as people type them in scripts.
  if (name.size() == 1 && name[0] >= '0' && name[0] <= '9') {
    // Needs Alpha0 to Alpha9 to stay consecutive in VG_KEYS: "7" gives Alpha0 + 7, which is
    // Alpha7.
    out = static_cast<Key>(static_cast<int>(Key::Alpha0) + (name[0] - '0'));
    return true;
  }
  if (equalsNoCase(name, "Enter")) return out = Key::Return, true;
  if (equalsNoCase(name, "Up")) return out = Key::UpArrow, true;
  if (equalsNoCase(name, "Down")) return out = Key::DownArrow, true;
  if (equalsNoCase(name, "Left")) return out = Key::LeftArrow, true;
  if (equalsNoCase(name, "Right")) return out = Key::RightArrow, true;
  if (equalsNoCase(name, "Shift")) return out = Key::LeftShift, true;
  if (equalsNoCase(name, "Ctrl")) return out = Key::LeftControl, true;
  if (equalsNoCase(name, "Alt")) return out = Key::LeftAlt, true;
  return false;
}

std::string_view keyName(Key key) {
  const int i = static_cast<int>(key);
  return i >= 0 && i < kKeyCount ? kNames[i] : std::string_view("None");
}

}  // namespace vg

const std::vector<std::pair<std::string_view, vg::Key>>& vg::EnumNames<vg::Key>::list() {
  // Built on the first call and kept, so the returned reference stays valid; short forms such as
  // "Ctrl" are not in it.
  static const std::vector<std::pair<std::string_view, vg::Key>> l = [] {
    std::vector<std::pair<std::string_view, vg::Key>> out;
#define VG_KEY_PAIR(name) out.emplace_back(#name, vg::Key::name);
    VG_KEYS(VG_KEY_PAIR)
#undef VG_KEY_PAIR
    return out;
  }();
  return l;
}
