#pragma once
// Registry of component and record types: factories by type name, designer
// fields bound by name, and methods callable by name. One declaration per
// type (its describe function) serves the scene loader, instantiation and the
// profile store's records.
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <typeindex>
#include <unordered_map>
#include <vector>

#include "engine/core/MethodArg.h"
#include "nlohmann/json_fwd.hpp"

namespace vg {

class CloneContext;
class Component;
class LoadContext;
class SaveContext;
template <class T>
class TypeBuilder;
using Json = nlohmann::ordered_json;

struct FieldInfo {
  std::string name;
  // self points at the object of the declaring type.
  std::function<void(void* self, const Json& value, LoadContext& ctx)> read;
  std::function<void(const void* self, Json& out, SaveContext& ctx)> write;
  // Copies the field of src into dst as writing and reading it back would
  // (instantiation). Empty for a type without a direct copy: its copies go
  // through the data form.
  std::function<void(void* dst, const void* src, CloneContext& ctx)> copy;
};

struct MethodInfo {
  std::string name;
  std::function<bool(void* self, const MethodArg& arg)> call;  // false: argument does not fit
};

class TypeInfo {
 public:
  std::string name;
  std::type_index id = typeid(void);
  bool isComponent = false;
  uint32_t calls = 0;  // the per-frame lists and the calls::* the type answers
  int executionOrder = 0;
  const TypeInfo* base = nullptr;
  std::vector<FieldInfo> fields;
  std::vector<MethodInfo> methods;
  // Components only; empty for abstract types.
  std::function<std::unique_ptr<Component>()> create;
  // Component* -> pointer to the T inside it.
  void* (*fromComponent)(Component*) = nullptr;

  const FieldInfo* findField(std::string_view field) const;
  const MethodInfo* findMethod(std::string_view method) const;
  bool isA(const TypeInfo& other) const;
};

class TypeRegistry {
 public:
  static TypeRegistry& instance();
  const TypeInfo* find(std::string_view name) const;
  const TypeInfo* find(std::type_index id) const;
  void add(TypeInfo* info);
  std::vector<const TypeInfo*> all() const;

  template <class T>
  static const TypeInfo& build(const char* name);

 private:
  std::unordered_map<std::string, TypeInfo*> byName_;
  std::unordered_map<std::type_index, TypeInfo*> byId_;
};

template <class T>
const TypeInfo& typeInfo() {
  return T::staticType();
}

}  // namespace vg

// In a class body: declares the type's registration and its describe function,
// which the source file defines together with VG_REGISTER.
#define VG_TYPE(Class)                                 \
 public:                                               \
  static const ::vg::TypeInfo& staticType();           \
  static void describe(::vg::TypeBuilder<Class>& b);   \
                                                       \
 private:
