/*
 * Maps a type name to a factory and its field description; registration fills the map, and
 * create() makes a new object on each call.
 */
#include "engine/anim/StateMachineBehaviour.h"

#include <unordered_map>

namespace vg {

namespace {
struct Entry {
  StateMachineBehaviour::Factory make;
  const TypeInfo* fields = nullptr;
};
std::unordered_map<std::string, Entry>& table() {
  static std::unordered_map<std::string, Entry> t;  // filled from static initialisers
  return t;
}
}  // namespace

void StateMachineBehaviour::registerType(std::string name, Factory make, const TypeInfo* fields) {
  // A name registered twice keeps the later factory and fields.
  table()[std::move(name)] = {std::move(make), fields};
}

std::unique_ptr<StateMachineBehaviour> StateMachineBehaviour::create(std::string_view name,
                                                                     const TypeInfo** fields) {
  auto it = table().find(std::string(name));
  if (it == table().end()) return nullptr;
  // Left untouched when the name is unknown.
  if (fields) *fields = it->second.fields;
  return it->second.make();
}

}  // namespace vg
