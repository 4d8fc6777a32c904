#include "engine/input/InputAxes.h"

#include "engine/json/Json.h"

namespace vg {

// Desktop bindings. Vehicle-only names may share keys with on-foot names:
// only one control panel reads them at a time.
const char* InputAxes::defaultTableJson() {
  return R"({ "axes": [
  { "name": "Horizontal", "positive": ["D", "RightArrow"], "negative": ["A", "LeftArrow"] },
  { "name": "Vertical", "positive": ["W", "UpArrow"], "negative": ["S", "DownArrow"] },
  { "name": "Horizontal_R", "positive": ["L"], "negative": ["J"] },
  { "name": "Vertical_R", "positive": ["I"], "negative": ["K"] },
  { "name": "Mouse X", "source": "mouseX", "sensitivity": 0.1 },
  { "name": "Mouse Y", "source": "mouseY", "sensitivity": 0.1 },
  { "name": "Mouse ScrollWheel", "source": "mouseScroll", "sensitivity": 0.1 },
  { "name": "Lean", "positive": ["E"], "negative": ["Q"] },
  { "name": "Vertical_Heli", "positive": ["PageUp"], "negative": ["PageDown"] },
  { "name": "Radio", "positive": ["Period"], "negative": ["Comma"], "snap": true, "gravity": 1000, "sensitivity": 1000 },
  { "name": "MapZoom", "positive": ["Equals", "KeypadPlus"], "negative": ["Minus", "KeypadMinus"] },
  { "name": "Jump", "positive": ["Space"] },
  { "name": "Fire1", "positive": ["LeftControl", "Mouse0"] },
  { "name": "Fire2", "positive": ["LeftAlt", "Mouse1"] },
  { "name": "Fire3", "positive": ["LeftShift", "Mouse2"] },
  { "name": "Submit", "positive": ["Return", "KeypadEnter", "Space"] },
  { "name": "Cancel", "positive": ["Escape"] },
  { "name": "Fire", "positive": ["Mouse0"] },
  { "name": "Aim", "positive": ["Mouse1"] },
  { "name": "Crouch", "positive": ["C"] },
  { "name": "Walk", "positive": ["CapsLock", "LeftAlt"] },
  { "name": "Sprint", "positive": ["LeftShift"] },
  { "name": "Jab", "positive": ["Z"] },
  { "name": "Cross", "positive": ["X"] },
  { "name": "ShootRope", "positive": ["R"] },
  { "name": "Fly", "positive": ["F"] },
  { "name": "Action", "positive": ["G"] },
  { "name": "Reset", "positive": ["Backspace"] },
  { "name": "TurnLeft", "positive": ["Q"] },
  { "name": "TurnRight", "positive": ["E"] },
  { "name": "SuperKick", "positive": ["V"] }
] })";
}

InputAxes::InputAxes() {
  std::string error;
  load(defaultTableJson(), &error);
}

namespace {
bool readKeys(const Json& j, const char* field, std::vector<Key>& out, std::string& error) {
  if (!j.contains(field)) return true;
  if (!j[field].is_array()) return error = std::string("'") + field + "' is not a list", false;
  for (const Json& k : j[field]) {
    Key key;
    // Unknown names are skipped rather than fatal: an older table may name a key we dropped.
    if (k.is_string() && keyFromName(k.get<std::string>(), key)) out.push_back(key);
  }
  return true;
}
}  // namespace

bool InputAxes::load(std::string_view jsonText, std::string* error) {
  std::string err;
  Json root = Json::parse(jsonText, nullptr, false);
  if (root.is_discarded() || !root.is_object() || !root.contains("axes") ||
      !root["axes"].is_array()) {
    if (error) *error = "input table: expected {\"axes\": [...]}";
    return false;
  }
  std::vector<AxisBinding> table;
  int index = 0;
  for (const Json& e : root["axes"]) {
    AxisBinding b;
    if (!e.is_object() || !e.contains("name") || !e["name"].is_string()) {
      if (error) *error = "input table: entry " + std::to_string(index) + " has no name";
      return false;
    }
    b.name = e["name"].get<std::string>();
    const std::string source = e.value("source", std::string("keys"));
    if (source == "keys")
      b.source = AxisSource::Keys;
    else if (source == "mouseX")
      b.source = AxisSource::MouseX;
    else if (source == "mouseY")
      b.source = AxisSource::MouseY;
    else if (source == "mouseScroll")
      b.source = AxisSource::MouseScroll;
    else {
      if (error) *error = "input table: '" + b.name + "' has unknown source '" + source + "'";
      return false;
    }
    if (!readKeys(e, "positive", b.positive, err) || !readKeys(e, "negative", b.negative, err)) {
      if (error) *error = "input table: '" + b.name + "': " + err;
      return false;
    }
    b.sensitivity = e.value("sensitivity", b.source == AxisSource::Keys ? 3.0f : 0.1f);
    b.gravity = e.value("gravity", 3.0f);
    b.dead = e.value("dead", 0.001f);
    b.snap = e.value("snap", true);
    b.invert = e.value("invert", false);
    table.push_back(std::move(b));
    ++index;
  }
  bindings_ = std::move(table);
  return true;
}

const AxisBinding* InputAxes::find(std::string_view name) const {
  for (const auto& b : bindings_)
    if (b.name == name) return &b;
  return nullptr;
}

void InputAxes::add(AxisBinding binding) {
  for (auto& b : bindings_)
    if (b.name == binding.name) {
      b = std::move(binding);
      return;
    }
  bindings_.push_back(std::move(binding));
}

}  // namespace vg
