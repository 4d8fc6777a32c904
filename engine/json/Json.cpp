#include "engine/json/Json.h"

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
  return Json(std::strtod(text.c_str(), nullptr));
}

bool tryParse(std::string_view text, Json& out, std::string* error) {
  try {
    out = Json::parse(text.begin(), text.end());
    return true;
  } catch (const Json::parse_error& e) {
    if (error) *error = e.what();
    return false;
  }
}

const char* typeName(const Json& value) {
  switch (value.type()) {
    case Json::value_t::null: return "null";
    case Json::value_t::boolean: return "boolean";
    case Json::value_t::number_integer:
    case Json::value_t::number_unsigned: return "integer";
    case Json::value_t::number_float: return "number";
    case Json::value_t::string: return "string";
    case Json::value_t::array: return "array";
    case Json::value_t::object: return "object";
    default: return "value";
  }
}

}  // namespace vg::json
