#pragma once
// Edit widgets of the debug windows (the camera configuration's live editor):
// a label 130 units wide, then the control. Call between ImGui::Begin and End
// while vg::DebugGui::active(). Each returns true when the value changed.
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/EnumNames.h"
#include "engine/math/Vec2.h"
#include "engine/math/Vec3.h"

namespace Game::Character::Utils {

class GUIUtils {
 public:
  static constexpr float LabelWidth = 130.0f;

  // A slider with an edit box (ctrl-click); the value is kept within [min, max],
  // so a value found outside is clamped (and reported as a change).
  static bool SliderEdit(const std::string& label, float min, float max, float& value);
  static bool SliderEdit(const std::string& label, int min, int max, int& value);
  static bool Toggle(const std::string& label, bool& value);
  static bool String(const std::string& label, std::string& value);
  static bool Vector2(const std::string& label, vg::Vec2& value);
  static bool Vector3(const std::string& label, vg::Vec3& value);
  // A choice list; an index outside the choices is clamped into them.
  static bool Selection(const std::string& label, const std::vector<std::string>& choices,
                        int& index);
  // The choices are the enumeration's declared names (VG_ENUM).
  template <class E>
  static bool EnumSelection(const std::string& label, E& value);
  // A full-width box of the given height with the label in it.
  static void Separator(const std::string& label, float height);

 private:
  static void Label(const std::string& label);
};

template <class E>
bool GUIUtils::EnumSelection(const std::string& label, E& value) {
  static_assert(vg::EnumNames<E>::defined, "EnumSelection needs the enumeration's VG_ENUM names");
  const auto& names = vg::EnumNames<E>::list();
  std::vector<std::string> choices;
  int index = 0;
  for (size_t i = 0; i < names.size(); ++i) {
    choices.emplace_back(names[i].first);
    if (names[i].second == value) index = static_cast<int>(i);
  }
  if (!Selection(label, choices, index)) return false;
  value = names[static_cast<size_t>(index)].second;
  return true;
}

}  // namespace Game::Character::Utils
