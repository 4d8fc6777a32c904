#pragma once
// One input slot: valid only in the frame in which a preset wrote it.
#include <array>
#include <variant>

#include "controls_camera/InputType.h"
#include "engine/math/Vec2.h"
#include "engine/math/Vec3.h"

namespace Game::Character::Input {

class Input {
 public:
  using ValueType = std::variant<std::monostate, bool, float, vg::Vec2, vg::Vec3>;

  bool Valid = false;
  InputType Type = InputType::Pan;
  ValueType Value;
  // Accepts values from presets; switched per group by the touch controls.
  bool Enabled = false;

  // The value when the slot holds one of kind T, else fallback.
  template <class T>
  T As(T fallback) const {
    const T* v = std::get_if<T>(&Value);
    return v ? *v : fallback;
  }
};

}  // namespace Game::Character::Input

namespace Game::Character::Input {
// The fixed slot table, indexed by InputType.
using InputArray = std::array<Input, InputSlotCount>;
}  // namespace Game::Character::Input
