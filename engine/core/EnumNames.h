#pragma once
// Member names of enumerations, for data files and saves. Declare them next
// to the enumeration (in its header) so every user sees the same names:
//   VG_ENUM(Game::Faction, {"NoneFaction", Game::Faction::NoneFaction}, ...)
#include <string_view>
#include <utility>
#include <vector>

namespace vg {

template <class E>
struct EnumNames {
  static constexpr bool defined = false;
};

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
