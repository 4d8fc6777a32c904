#include "engine/json/Json.h"

#include <algorithm>
#include <charconv>
#include <cstdlib>

namespace vg::json {

std::string shortestText(float value) {
  char buf[64];
  auto res = std::to_chars(buf, buf + sizeof buf, value);
  return std::string(buf, res.ptr);
}

std::string shortestText(double value) {
  char buf[64];
  auto res = std::to_chars(buf, buf + sizeof buf, value);
  return std::string(buf, res.ptr);
}

Json fromFloat(float value) {
  // The double nearest to the float's shortest decimal text dumps as that text.
  std::string text = shortestText(value);
  const double nearest = std::strtod(text.c_str(), nullptr);
  // Read back as a double and narrowed, that text can land on the neighbouring
  // float (a double rounding); such a float is kept exact, in longer text.
  if (static_cast<float>(nearest) != value && value == value)
    return Json(static_cast<double>(value));
  return Json(nearest);
}

namespace {

// "line L, column C" of a byte offset (1-based, columns in bytes).
std::string positionText(std::string_view text, size_t offset) {
  offset = std::min(offset, text.size());
  size_t line = 1, lineStart = 0;
  for (size_t i = 0; i < offset; ++i)
    if (text[i] == '\n') {
      ++line;
      lineStart = i + 1;
    }
  return "line " + std::to_string(line) + ", column " + std::to_string(offset - lineStart + 1);
}

// Offset of the bracket that opens level depth + 1, skipping strings.
size_t offsetBeyondDepth(std::string_view text, int depth) {
  int level = 0;
  bool inString = false;
  for (size_t i = 0; i < text.size(); ++i) {
    char c = text[i];
    if (inString) {
      if (c == '\\')
        ++i;
      else if (c == '"')
        inString = false;
    } else if (c == '"') {
      inString = true;
    } else if (c == '{' || c == '[') {
      if (++level > depth) return i;
    } else if (c == '}' || c == ']') {
      --level;
    }
  }
  return text.size();
}

// The tree builder with a depth limit, and errors kept instead of thrown.
class BoundedDomParser : public nlohmann::detail::json_sax_dom_parser<Json> {
 public:
  using Base = nlohmann::detail::json_sax_dom_parser<Json>;
  explicit BoundedDomParser(Json& root) : Base(root, false) {}

  bool start_object(std::size_t len) { return deeper() && Base::start_object(len); }
  bool start_array(std::size_t len) { return deeper() && Base::start_array(len); }
  bool end_object() {
    --depth_;
    return Base::end_object();
  }
  bool end_array() {
    --depth_;
    return Base::end_array();
  }

  template <class Exception>
  bool parse_error(std::size_t end, const std::string& token, const Exception& ex) {
    message_ = ex.what();
    // Syntax errors name their place; others (a number beyond a double) get the token's start.
    needsPosition_ = !std::is_same_v<Exception, nlohmann::detail::parse_error>;
    position_ = end >= token.size() ? end - token.size() : 0;
    return false;
  }

  bool tooDeep() const { return tooDeep_; }
  const std::string& message() const { return message_; }
  bool needsPosition() const { return needsPosition_; }
  size_t position() const { return position_; }

 private:
  bool deeper() {
    if (++depth_ <= kMaxDepth) return true;
    tooDeep_ = true;
    return false;
  }

  int depth_ = 0;
  bool tooDeep_ = false;
  bool needsPosition_ = true;
  size_t position_ = 0;
  std::string message_;
};

}  // namespace

bool tryParse(std::string_view text, Json& out, std::string* error) {
  Json parsed;
  std::string message;
  try {
    BoundedDomParser sax(parsed);
    if (Json::sax_parse(text.begin(), text.end(), &sax) && !sax.tooDeep() &&
        sax.message().empty()) {
      out = std::move(parsed);
      return true;
    }
    if (sax.tooDeep()) {
      message = "nesting deeper than " + std::to_string(kMaxDepth) + " levels at " +
                positionText(text, offsetBeyondDepth(text, kMaxDepth));
    } else if (sax.message().empty()) {
      message = "invalid JSON";
    } else if (!sax.needsPosition()) {
      message = sax.message();
    } else {
      message = sax.message() + " at " + positionText(text, sax.position());
    }
  } catch (const Json::exception& e) {
    message = e.what();
  } catch (const std::bad_alloc&) {
    message = "out of memory";
  }
  if (error) *error = message;
  return false;
}

const char* typeName(const Json& value) {
  switch (value.type()) {
    case Json::value_t::null:
      return "null";
    case Json::value_t::boolean:
      return "boolean";
    case Json::value_t::number_integer:
    case Json::value_t::number_unsigned:
      return "integer";
    case Json::value_t::number_float:
      return "number";
    case Json::value_t::string:
      return "string";
    case Json::value_t::array:
      return "array";
    case Json::value_t::object:
      return "object";
    default:
      return "value";
  }
}

}  // namespace vg::json
