#pragma once
// Scripted input for tests and demos: timed steps parsed up front, so a typo
// is refused before anything runs, naming the line.
//
// Text form, one step a line ('#' starts a comment):
//   <when> <action>
// when: 1.5 or 1.5s (real seconds: they run on while the game is paused),
// 30f (frame), +0.5s / +3f (after the
// previous step of that kind). Actions:
//   key down|up|tap <Key>            mouse move <x> <y>     mouse down|up [0|1|2]
//   mouse scroll <steps>             touch <finger> began|moved|ended|cancelled <x> <y>
//   axis <name> <value>|off          button <name> down|up
//   press <object path>              drag <object path> by <dx> <dy> [over <seconds>]
//   expect object <path>             expect inactive <path>     expect text <text>
//   screenshot <file.png>            wait                       quit
// Positions are screen pixels from the bottom left. JSON form:
//   {"steps": [{"at": 1.5, "do": "press UI/Canvas/Menu/Play"}, {"frame": 3, "do": "wait"}]}
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/input/Key.h"
#include "engine/input/Touch.h"
#include "engine/math/Vec2.h"

namespace vg {

enum class InputAction {
  KeyDown,
  KeyUp,
  KeyTap,
  MouseMove,
  MouseDown,
  MouseUp,
  MouseScroll,
  Touch,
  Axis,
  AxisOff,
  ButtonDown,
  ButtonUp,
  Press,
  Drag,
  ExpectObject,
  ExpectInactive,
  ExpectText,
  Screenshot,
  Wait,
  Quit
};

struct InputStep {
  int line = 0;          // 1-based source line (JSON: step number)
  bool byFrame = false;  // at is a frame number, else real (unscaled) seconds
  double at = 0.0;
  InputAction action = InputAction::Wait;
  Key key = Key::None;
  int index = 0;  // mouse button or finger
  TouchPhase phase = TouchPhase::Began;
  Vec2 position;           // mouse or touch point; drag offset
  float value = 0.0f;      // axis value, scroll steps
  float duration = 0.25f;  // drag seconds
  std::string text;        // axis or button name, object path, text, file
};

class InputScript {
 public:
  std::vector<InputStep> steps;

  // Null with "line N: ..." in error when a line cannot be understood.
  static std::optional<InputScript> parse(std::string_view text, std::string& error);
  // A regular file of at most kMaxFileBytes; folders, devices and larger files are refused.
  static std::optional<InputScript> load(const std::string& path, std::string& error);
  static constexpr uintmax_t kMaxFileBytes = 1 << 20;
};

}  // namespace vg
