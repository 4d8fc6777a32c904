#pragma once
// Member names of enumerations, for data files and saves. Declare them next
// to the enumeration (in its header) so every user sees the same names:
//   VG_ENUM(Game::Faction, {"NoneFaction", Game::Faction::NoneFaction}, ...)
#include <optional>
#include <string_view>
#include <utility>
#include <vector>

namespace vg {

template <class E>
struct EnumNames {
  static constexpr bool defined = false;
};

// The declared name of value; none for a value without one (or an enumeration without names).
template <class E>
std::optional<std::string_view> enumName(E value) {
  if constexpr (EnumNames<E>::defined) {
    for (const auto& [name, v] : EnumNames<E>::list())
      if (v == value) return name;
  }
  return std::nullopt;
}

}  // namespace vg

#define VG_ENUM(E, ...)                                                        \
  template <>                                                                  \
  struct vg::EnumNames<E> {                                                    \
    static constexpr bool defined = true;                                      \
    static const std::vector<std::pair<std::string_view, E>>& list() {         \
      static const std::vector<std::pair<std::string_view, E>> l{__VA_ARGS__}; \
      return l;                                                                \
    }                                                                          \
  };
