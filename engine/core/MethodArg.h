#pragma once
// Argument of a method called by name (delayed calls, event lists, messages).
#include <string>
#include <variant>

namespace vg {

class Object;

using MethodArg = std::variant<std::monostate, bool, int, float, std::string, Object*>;

}  // namespace vg
