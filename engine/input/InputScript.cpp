/*
 * Turns an input script, written as plain lines or as JSON, into a list of timed steps. load()
 * checks the file before reading it and hands the text to parse(), which picks the form by the
 * first non-blank character. JSON steps are rewritten as text lines, so both forms meet in
 * parseLine(), where split() makes the tokens, parseWhen() reads the time and parseAction() the
 * rest. One Clock lasts for the whole parse and relative times build on it, so lines must be
 * parsed in order. The first bad step ends the parse with a reason and no partial script.
 */
#include "engine/input/InputScript.h"

#include <charconv>
#include <cmath>
#include <filesystem>

#include "engine/core/Resources.h"
#include "engine/json/Json.h"

namespace vg {

namespace {

// Carriage returns count as blanks, so CRLF files parse the same. A quoted run becomes one token
// without its quotes, and an unclosed quote takes the rest of the line. Quotes matter only at the
// start of a token: a"b c" gives the two tokens a"b and c".
std::vector<std::string> split(std::string_view s) {
  std::vector<std::string> out;
  size_t i = 0;
  while (i < s.size()) {
    while (i < s.size() && (s[i] == ' ' || s[i] == '\t' || s[i] == '\r')) ++i;
    if (i >= s.size()) break;
    if (s[i] == '"') {
      const size_t end = s.find('"', i + 1);
      out.emplace_back(
          s.substr(i + 1, end == std::string_view::npos ? std::string_view::npos : end - i - 1));
      i = end == std::string_view::npos ? s.size() : end + 1;
      continue;
    }
    size_t j = i;
    while (j < s.size() && s[j] != ' ' && s[j] != '\t' && s[j] != '\r') ++j;
    out.emplace_back(s.substr(i, j - i));
    i = j;
  }
  return out;
}

// The whole string must be used up, so 1.5x fails. The isfinite test turns away nan, inf and
// overflow such as 1e50, which strtof returns as infinity. out is overwritten even on some
// failures, so read it only after true.
bool toFloat(const std::string& s, float& out) {
  if (s.empty()) return false;
  char* end = nullptr;
  out = std::strtof(s.c_str(), &end);
  return end && *end == 0 && std::isfinite(out);
}

// from_chars takes neither leading blanks nor a plus sign, so +1 fails; the pointer test refuses
// trailing text such as 1x.
bool toInt(const std::string& s, int& out) {
  auto r = std::from_chars(s.data(), s.data() + s.size(), out);
  return r.ec == std::errc() && r.ptr == s.data() + s.size();
}

// Lets names of several words go unquoted: in "0s axis Mouse X 0.5" tokens 2 and 3 give "Mouse X".
// Blanks between tokens shrink to one space, so wider gaps need quotes.
std::string join(const std::vector<std::string>& t, size_t from, size_t to) {
  std::string out;
  for (size_t i = from; i < to && i < t.size(); ++i) {
    if (!out.empty()) out += ' ';
    out += t[i];
  }
  return out;
}

// Seconds and frames run separately: +10f counts from the last step given in frames and ignores
// timed steps in between.
struct Clock {
  double lastTime = 0.0;
  double lastFrame = 0.0;
};

// "<when>" into the step; false with a reason.
bool parseWhen(const std::string& w, InputStep& step, Clock& clock, std::string& why) {
  std::string s = w;
  const bool relative = !s.empty() && s[0] == '+';
  if (relative) s.erase(0, 1);
  bool frame = false;
  // No suffix means seconds, so 1.5 equals 1.5s. A lone + or s leaves an empty string, which
  // toFloat() refuses.
  if (!s.empty() && (s.back() == 'f' || s.back() == 's')) {
    frame = s.back() == 'f';
    s.pop_back();
  }
  float v = 0.0f;
  if (!toFloat(s, v) || v < 0)
    return why = "expected a time (1.5s), a frame (30f) or +delay first, found '" + w + "'", false;
  if (frame && std::floor(v) != v) return why = "frame numbers are whole: '" + w + "'", false;
  step.byFrame = frame;
  // A reference, so storing the result moves the clock for later steps: 1s, +0.5s, +0.5s give 1,
  // 1.5 and 2. Absolute times are not compared with the previous one; steps stay in script order
  // either way.
  double& last = frame ? clock.lastFrame : clock.lastTime;
  step.at = relative ? last + v : v;
  last = step.at;
  return true;
}

// Needs at least two tokens, which parseLine() ensures. parseLine() looks at why and not at the
// return value, so each failure here has to fill it in.
bool parseAction(const std::vector<std::string>& t, InputStep& step, std::string& why) {
  const std::string& verb = t[1];
  const size_t n = t.size();
  // count includes the verb but not the time in t[0]: "key down A" needs 3, which means n is at
  // least 4.
  auto need = [&](size_t count, const char* form) {
    if (n - 1 < count) {
      why = std::string("expected '") + form + "'";
      return false;
    }
    return true;
  };
  auto point = [&](size_t i, Vec2& out) {
    if (i + 1 >= n || !toFloat(t[i], out.x) || !toFloat(t[i + 1], out.y)) {
      why = "expected two numbers for the point";
      return false;
    }
    return true;
  };
  if (verb == "key") {
    if (!need(3, "key down|up|tap <Key>")) return false;
    if (t[2] == "down")
      step.action = InputAction::KeyDown;
    else if (t[2] == "up")
      step.action = InputAction::KeyUp;
    else if (t[2] == "tap")
      step.action = InputAction::KeyTap;
    else
      return why = "expected down, up or tap after 'key', found '" + t[2] + "'", false;
    if (!keyFromName(t[3], step.key)) return why = "unknown key '" + t[3] + "'", false;
    return true;
  }
  if (verb == "mouse") {
    if (!need(2, "mouse move|down|up|scroll ...")) return false;
    if (t[2] == "move") {
      step.action = InputAction::MouseMove;
      return point(3, step.position);
    }
    if (t[2] == "down" || t[2] == "up") {
      step.action = t[2] == "down" ? InputAction::MouseDown : InputAction::MouseUp;
      // The button may be left out; step.index then keeps its initial value.
      if (n > 3 && (!toInt(t[3], step.index) || step.index < 0 || step.index > 2))
        return why = "mouse button is 0, 1 or 2, found '" + t[3] + "'", false;
      return true;
    }
    if (t[2] == "scroll") {
      step.action = InputAction::MouseScroll;
      if (n < 4 || !toFloat(t[3], step.value))
        return why = "expected 'mouse scroll <steps>'", false;
      return true;
    }
    return why = "unknown mouse action '" + t[2] + "'", false;
  }
  if (verb == "touch") {
    if (!need(5, "touch <finger> began|moved|ended|cancelled <x> <y>")) return false;
    step.action = InputAction::Touch;
    if (!toInt(t[2], step.index) || step.index < 0)
      return why = "finger is a whole number, found '" + t[2] + "'", false;
    const std::string& p = t[3];
    if (p == "began")
      step.phase = TouchPhase::Began;
    else if (p == "moved")
      step.phase = TouchPhase::Moved;
    else if (p == "ended")
      step.phase = TouchPhase::Ended;
    else if (p == "cancelled" || p == "canceled")
      step.phase = TouchPhase::Canceled;
    else
      return why = "unknown touch phase '" + p + "'", false;
    return point(4, step.position);
  }
  if (verb == "axis") {
    if (!need(3, "axis <name> <value>|off")) return false;
    step.text = join(t, 2, n - 1);
    if (t[n - 1] == "off")
      step.action = InputAction::AxisOff;
    else if (toFloat(t[n - 1], step.value))
      step.action = InputAction::Axis;
    else
      return why = "expected a value or 'off' at the end, found '" + t[n - 1] + "'", false;
    return true;
  }
  if (verb == "button") {
    if (!need(3, "button <name> down|up")) return false;
    step.text = join(t, 2, n - 1);
    if (t[n - 1] == "down")
      step.action = InputAction::ButtonDown;
    else if (t[n - 1] == "up")
      step.action = InputAction::ButtonUp;
    else
      return why = "expected down or up at the end, found '" + t[n - 1] + "'", false;
    return true;
  }
  if (verb == "press") {
    if (!need(2, "press <object path>")) return false;
    step.action = InputAction::Press;
    step.text = join(t, 2, n);
    return true;
  }
  if (verb == "drag") {
    step.action = InputAction::Drag;
    // The first token that is exactly "by" ends the path, so a path containing that word must be
    // quoted. For "0s drag Panel Knob by 10 0 over 0.5", by is 4, the path is tokens 2 and 3, the
    // offset starts at 5 and the duration is token 8.
    size_t by = 2;
    while (by < n && t[by] != "by") ++by;
    if (by == 2 || by + 2 >= n)
      return why = "expected 'drag <object path> by <dx> <dy> [over <seconds>]'", false;
    step.text = join(t, 2, by);
    // For a drag, position holds an offset and not a point on the screen.
    if (!point(by + 1, step.position)) return false;
    if (by + 3 < n) {
      if (t[by + 3] != "over" || by + 4 >= n || !toFloat(t[by + 4], step.duration) ||
          step.duration < 0)
        return why = "expected 'over <seconds>' after the offset", false;
    }
    return true;
  }
  if (verb == "expect") {
    if (!need(3, "expect object|inactive|text ...")) return false;
    if (t[2] == "object")
      step.action = InputAction::ExpectObject;
    else if (t[2] == "inactive")
      step.action = InputAction::ExpectInactive;
    else if (t[2] == "text")
      step.action = InputAction::ExpectText;
    else
      return why = "expected object, inactive or text after 'expect', found '" + t[2] + "'", false;
    // All that follows the kind is kept as one string; for text, the object and the wanted words
    // are not separated here.
    step.text = join(t, 3, n);
    return true;
  }
  if (verb == "screenshot") {
    if (!need(2, "screenshot <file>")) return false;
    step.action = InputAction::Screenshot;
    step.text = join(t, 2, n);
    return true;
  }
  // The use of a wait is the time before it, which moves the clock that later + delays count from.
  if (verb == "wait") return step.action = InputAction::Wait, true;
  if (verb == "quit") return step.action = InputAction::Quit, true;
  return why = "unknown step '" + verb + "'", false;
}

bool parseLine(std::string_view line, int number, Clock& clock, InputScript& out,
               std::string& error) {
  // The cut comes before quotes are looked at, so a # starts a comment even inside them, also in
  // the "do" text of a JSON step.
  if (auto hash = line.find('#'); hash != std::string_view::npos) line = line.substr(0, hash);
  const auto tokens = split(line);
  if (tokens.empty()) return true;
  InputStep step;
  step.line = number;
  std::string why;
  if (tokens.size() < 2)
    why = "expected '<when> <action>'";
  else if (parseWhen(tokens[0], step, clock, why))
    parseAction(tokens, step, why);
  if (!why.empty()) {
    error = "line " + std::to_string(number) + ": " + why;
    return false;
  }
  out.steps.push_back(std::move(step));
  return true;
}

}  // namespace

std::optional<InputScript> InputScript::parse(std::string_view text, std::string& error) {
  InputScript script;
  Clock clock;
  size_t first = text.find_first_not_of(" \t\r\n");
  // No valid text script starts with either character, since a step opens with its time. Blank
  // text goes on to the line loop and gives an empty script.
  if (first != std::string_view::npos && (text[first] == '{' || text[first] == '[')) {
    Json root = Json::parse(text, nullptr, false);
    if (root.is_discarded()) {
      error = "input script: not valid JSON";
      return std::nullopt;
    }
    // The conditional yields a temporary copy, which the const reference keeps alive through the
    // loop. An object without "steps" gives an empty script.
    const Json& steps = root.is_array() ? root : root.value("steps", Json::array());
    int number = 0;
    for (const Json& s : steps) {
      ++number;
      std::string when;
      // An "at" of 0.5 with "key tap A" becomes "0.500000s key tap A". JSON times are therefore
      // absolute and rounded to six decimals, and "at" wins if "frame" is there too.
      if (s.is_object() && s.contains("at") && s["at"].is_number())
        when = std::to_string(s["at"].get<double>()) + "s";
      else if (s.is_object() && s.contains("frame") && s["frame"].is_number_integer())
        when = std::to_string(s["frame"].get<int64_t>()) + "f";
      // An entry that is not an object leaves when empty, so the test stops before any member
      // lookup.
      if (when.empty() || !s.contains("do") || !s["do"].is_string()) {
        error = "step " + std::to_string(number) +
                ": expected {\"at\": seconds or \"frame\": n, \"do\": \"<action>\"}";
        return std::nullopt;
      }
      if (!parseLine(when + " " + s["do"].get<std::string>(), number, clock, script, error)) {
        error.replace(0, 4, "step");
        return std::nullopt;
      }
    }
    return script;
  }
  int number = 0;
  size_t pos = 0;
  // The <= gives empty text one pass; a final newline just adds a blank line, which parseLine()
  // skips. Blank and comment lines are counted, so numbers in errors match the file.
  while (pos <= text.size()) {
    size_t end = text.find('\n', pos);
    if (end == std::string_view::npos) end = text.size();
    ++number;
    if (!parseLine(text.substr(pos, end - pos), number, clock, script, error)) return std::nullopt;
    pos = end + 1;
  }
  return script;
}

std::optional<InputScript> InputScript::load(const std::string& path, std::string& error) {
  namespace fs = std::filesystem;
  std::error_code ec;
  // The error_code overloads report failure without throwing. status() follows links, so a link to
  // a regular file is accepted.
  const fs::file_status st = fs::status(path, ec);
  if (ec || !fs::exists(st)) {
    error = "input script " + path + ": no such file";
    return std::nullopt;
  }
  // A folder or a device (/dev/zero) is not a script: refused before anything is read.
  if (!fs::is_regular_file(st)) {
    error = "input script " + path + ": not a regular file";
    return std::nullopt;
  }
  const uintmax_t size = fs::file_size(path, ec);
  if (ec) {
    error = "input script " + path + ": " + ec.message();
    return std::nullopt;
  }
  // Tested before readFile() so that an oversized file is not pulled into memory; a file of
  // exactly kMaxFileBytes passes.
  if (size > kMaxFileBytes) {
    error = "input script " + path + ": too large (" + std::to_string(size) + " bytes, at most " +
            std::to_string(kMaxFileBytes) + ")";
    return std::nullopt;
  }
  auto text = Resources::readFile(path);
  if (!text) {
    error = "input script " + path + ": cannot be read";
    return std::nullopt;
  }
  auto s = parse(*text, error);
  if (!s) error = path + ": " + error;
  return s;
}

}  // namespace vg
