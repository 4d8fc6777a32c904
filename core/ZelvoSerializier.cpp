/*
 * Holds the parts of the JSON wrapper that need no template: type names for tags, parsing, dumping
 * and unwrapping.
 */
#include "core/ZelvoSerializier.h"

#include <cxxabi.h>

#include <cstdlib>
#include <memory>

namespace Game::GlobalComponent {

std::string ZelvoSerializier::QualifiedName(const std::type_info& type) {
  int status = 0;
  // __cxa_demangle returns a malloc buffer, so it is released with free; if demangling fails, the
  // raw name is used.
  std::unique_ptr<char, void (*)(void*)> demangled(
      abi::__cxa_demangle(type.name(), nullptr, nullptr, &status), std::free);
  std::string name = status == 0 && demangled ? demangled.get() : type.name();
  std::string out;
  out.reserve(name.size());
  for (size_t i = 0; i < name.size(); ++i) {
    if (name[i] == ':' && i + 1 < name.size() && name[i + 1] == ':') {
      out += '.';
      ++i;
    } else {
      out += name[i];
    }
  }
  return out;
}

vg::Json ZelvoSerializier::Parse(std::string_view text) {
  // Blank text is caught before the parser, so it gets its own message.
  if (text.find_first_not_of(" \t\r\n") == std::string_view::npos) throw ParseError("empty text");
  vg::Json j;
  std::string error;
  if (!vg::json::tryParse(text, j, &error)) throw ParseError(error);
  return j;
}

std::string ZelvoSerializier::Dump(const vg::Json& value) {
  // Compact; text that is not valid UTF-8 is replaced rather than lost with the whole value.
  return value.dump(-1, ' ', false, vg::Json::error_handler_t::replace);
}

vg::Json ZelvoSerializier::JSONDeserialize(std::string_view text) {
  vg::Json j = Parse(text);
  if (j.is_object()) {
    // An object without "$content", such as a record or dictionary, is returned whole with its
    // "$type" still inside.
    auto c = j.find(ContentKey);
    if (c != j.end()) return *c;
  }
  return j;
}

}  // namespace Game::GlobalComponent
