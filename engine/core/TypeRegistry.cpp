/*
 * Looks up registered types by name or C++ type id, and a type's fields and methods by a linear
 * search; a miss gives null. The registry keeps bare pointers, so a TypeInfo must outlive its use
 * there.
 */
#include "engine/core/TypeRegistry.h"

namespace vg {

const FieldInfo* TypeInfo::findField(std::string_view field) const {
  for (const auto& f : fields)
    if (f.name == field) return &f;
  return nullptr;
}

const MethodInfo* TypeInfo::findMethod(std::string_view method) const {
  for (const auto& m : methods)
    if (m.name == method) return &m;
  return nullptr;
}

bool TypeInfo::isA(const TypeInfo& other) const {
  for (const TypeInfo* t = this; t; t = t->base)
    if (t == &other) return true;
  return false;
}

TypeRegistry& TypeRegistry::instance() {
  static TypeRegistry registry;
  return registry;
}

const TypeInfo* TypeRegistry::find(std::string_view name) const {
  auto it = byName_.find(std::string(name));
  return it == byName_.end() ? nullptr : it->second;
}

const TypeInfo* TypeRegistry::find(std::type_index id) const {
  auto it = byId_.find(id);
  return it == byId_.end() ? nullptr : it->second;
}

// Registering a name again replaces the earlier entry, while for a repeated type id the first one
// stays.
void TypeRegistry::add(TypeInfo* info) {
  byName_[info->name] = info;
  byId_.emplace(info->id, info);
}

std::vector<const TypeInfo*> TypeRegistry::all() const {
  std::vector<const TypeInfo*> out;
  for (const auto& [name, info] : byName_) out.push_back(info);
  return out;
}

}  // namespace vg
