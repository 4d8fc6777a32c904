#pragma once
// A drop-down list for the debug windows: a button that, once pressed, shows
// its entries below it (20 units each); releasing the pointer while the list
// is open picks the entry under it (if any), closes the list and calls back.
// Call between ImGui::Begin and End while vg::DebugGui::active().
#include <functional>
#include <string>
#include <vector>

#include "engine/math/Geometry.h"

namespace Game::Character::Utils {

class Popup {
 public:
  static constexpr float EntryHeight = 20.0f;

  // position: the button, in the window's own coordinates (x right, y down).
  // True on the release that closes the list (after callBack has run).
  static bool List(const vg::Rect& position, bool& showList, int& listEntry,
                   const std::string& buttonContent, const std::vector<std::string>& list,
                   const std::function<void()>& callBack);
};

}  // namespace Game::Character::Utils
