/*
 * Turns a JSON table of named axes and buttons into a list of bindings that is searched by name.
 * The constructor feeds the built-in text through the same load() a replacement table uses, so
 * both obey the same checks. load() collects entries in a local vector and installs it only after
 * the last one passes, so a refused table leaves the current bindings as they were. add() edits
 * the list one name at a time, and find() hands out pointers into it, which a later load() or
 * add() can leave dangling.
 */
#include "engine/input/InputAxes.h"

#include <algorithm>
#include <cmath>
#include <initializer_list>
#include <limits>

#include "engine/json/Json.h"

namespace vg {

// Desktop bindings. Vehicle-only names may share keys with on-foot names:
// only one control panel reads them at a time.
const char* InputAxes::defaultTableJson() {
  // Fields left out keep the AxisBinding defaults, except sensitivity, whose default load() picks
  // by source. Radio's rate of 1000 units per second covers 0 to 1 in a millisecond, so it behaves
  // as a switch rather than a ramp.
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
  // The reason is dropped here: if an edit breaks the built-in text, load() refuses it and the
  // object starts with no bindings.
  load(defaultTableJson(), &error);
}

namespace {

// Each reader names the member it refuses; the caller adds the table and the entry.
bool readKeys(const Json& j, const char* field, std::vector<Key>& out, std::string& error) {
  // An absent field counts as success and leaves out alone, which is how defaults survive;
  // readFloat() and readBool() follow the same rule.
  if (!j.contains(field)) return true;
  if (!j[field].is_array())
    return error = std::string("field '") + field + "': expected a list of key names, found " +
                   json::typeName(j[field]),
           false;
  for (const Json& k : j[field]) {
    if (!k.is_string())
      return error = std::string("field '") + field + "': expected key names, found " +
                     json::typeName(k),
             false;
    Key key;
    // Unknown names are skipped rather than fatal: an older table may name a key we dropped.
    if (keyFromName(k.get<std::string>(), key)) out.push_back(key);
  }
  return true;
}

bool readFloat(const Json& j, const char* field, float& out, std::string& error) {
  auto it = j.find(field);
  if (it == j.end()) return true;
  if (!it->is_number())
    return error = std::string("field '") + field + "': expected a number, found " +
                   json::typeName(*it),
           false;
  const double d = it->get<double>();
  // Written as a negated <= so that NaN would fail too. The limit is float's, not double's: 1e300
  // is a finite double but does not fit a float, so it is refused before the cast.
  if (!(std::fabs(d) <= std::numeric_limits<float>::max()))
    return error =
               std::string("field '") + field + "': expected a finite number, found " + it->dump(),
           false;
  out = static_cast<float>(d);
  return true;
}

bool readBool(const Json& j, const char* field, bool& out, std::string& error) {
  auto it = j.find(field);
  if (it == j.end()) return true;
  if (!it->is_boolean())
    return error = std::string("field '") + field + "': expected true or false, found " +
                   json::typeName(*it),
           false;
  out = it->get<bool>();
  return true;
}

// Refuses the first member outside the list, so a misspelled field is reported instead of quietly
// leaving its default in force. Callers check that j is an object first, because key() needs one.
bool knownMembers(const Json& j, std::initializer_list<std::string_view> known,
                  std::string& error) {
  for (auto it = j.begin(); it != j.end(); ++it)
    if (std::find(known.begin(), known.end(), it.key()) == known.end())
      return error = "unknown member '" + it.key() + "'", false;
  return true;
}

}  // namespace

bool InputAxes::load(std::string_view jsonText, std::string* error) {
  std::string err;
  // The last argument turns exceptions off: bad syntax comes back as a discarded value, which the
  // next test reports.
  Json root = Json::parse(jsonText, nullptr, false);
  if (root.is_discarded() || !root.is_object() || !root.contains("axes") ||
      !root["axes"].is_array()) {
    if (error) *error = "input table: expected {\"axes\": [...]}";
    return false;
  }
  if (!knownMembers(root, {"axes"}, err)) {
    if (error) *error = "input table: " + err;
    return false;
  }
  std::vector<AxisBinding> table;
  // Counts from 0 and serves only to point at an entry that has no name to be reported by.
  int index = 0;
  for (const Json& e : root["axes"]) {
    AxisBinding b;
    if (!e.is_object() || !e.contains("name") || !e["name"].is_string()) {
      if (error) *error = "input table: entry " + std::to_string(index) + " has no name";
      return false;
    }
    b.name = e["name"].get<std::string>();
    // Holds b by reference, so it may only be called before b is moved into the table. It returns
    // false so that a caller can return its result directly.
    auto refuse = [&](const std::string& why) {
      if (error) *error = "input table: '" + b.name + "': " + why;
      return false;
    };
    if (!knownMembers(e,
                      {"name", "source", "positive", "negative", "sensitivity", "gravity", "dead",
                       "snap", "invert"},
                      err))
      return refuse(err);
    std::string source = "keys";
    if (auto it = e.find("source"); it != e.end()) {
      if (!it->is_string())
        return refuse(std::string("field 'source': expected a name, found ") + json::typeName(*it));
      source = it->get<std::string>();
    }
    if (source == "keys")
      b.source = AxisSource::Keys;
    else if (source == "mouseX")
      b.source = AxisSource::MouseX;
    else if (source == "mouseY")
      b.source = AxisSource::MouseY;
    else if (source == "mouseScroll")
      b.source = AxisSource::MouseScroll;
    else
      return refuse("unknown source '" + source + "'");
    // Has to come after the source is known and before readFloat(), which keeps this value when
    // the field is absent. A mouseX entry without a sensitivity thus gets 0.1, not the struct's
    // 3.0.
    b.sensitivity = b.source == AxisSource::Keys ? 3.0f : 0.1f;
    // The chain stops at the first reader that fails, so err holds that reader's message.
    if (!readKeys(e, "positive", b.positive, err) || !readKeys(e, "negative", b.negative, err) ||
        !readFloat(e, "sensitivity", b.sensitivity, err) ||
        !readFloat(e, "gravity", b.gravity, err) || !readFloat(e, "dead", b.dead, err) ||
        !readBool(e, "snap", b.snap, err) || !readBool(e, "invert", b.invert, err))
      return refuse(err);
    table.push_back(std::move(b));
    ++index;
  }
  bindings_ = std::move(table);
  return true;
}

// The match is exact, including case. load() does not merge repeated names, so if a table lists
// one twice the first entry wins.
const AxisBinding* InputAxes::find(std::string_view name) const {
  for (const auto& b : bindings_)
    if (b.name == name) return &b;
  return nullptr;
}

// An entry of the same name is replaced where it stands; a new name goes to the end. With repeated
// names the first is replaced, the same one find() returns.
void InputAxes::add(AxisBinding binding) {
  for (auto& b : bindings_)
    if (b.name == binding.name) {
      b = std::move(binding);
      return;
    }
  bindings_.push_back(std::move(binding));
}

}  // namespace vg
