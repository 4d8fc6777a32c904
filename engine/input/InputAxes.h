#pragma once
// The named axes and buttons of the legacy input table ("Horizontal", "Jump",
// "Mouse X", ...): which keys or mouse motion feed each name, and how key axes
// ramp. The built-in table is the desktop binding of the game's controls;
// resources/Input/Axes.json replaces it when present (same form, see
// defaultTableJson()).
#include <string>
#include <string_view>
#include <vector>

#include "engine/input/Key.h"

namespace vg {

enum class AxisSource { Keys, MouseX, MouseY, MouseScroll };

struct AxisBinding {
  std::string name;
  AxisSource source = AxisSource::Keys;
  std::vector<Key> positive;  // also the keys of a button
  std::vector<Key> negative;
  float sensitivity = 3.0f;  // key axes: units per second toward the target; mouse: scale
  float gravity = 3.0f;      // key axes: units per second back to 0 when released
  float dead = 0.001f;       // |value| below this reads 0
  bool snap = true;          // pressing the opposite way jumps through 0
  bool invert = false;
};

class InputAxes {
 public:
  InputAxes();  // the built-in table

  // Replaces the table from its JSON text; false (table kept) with a reason on error.
  bool load(std::string_view jsonText, std::string* error);
  static const char* defaultTableJson();

  const AxisBinding* find(std::string_view name) const;
  const std::vector<AxisBinding>& bindings() const { return bindings_; }
  void add(AxisBinding binding);

 private:
  std::vector<AxisBinding> bindings_;
};

}  // namespace vg
