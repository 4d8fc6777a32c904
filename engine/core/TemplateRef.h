#pragma once
// Designer reference to a template by name; resolved on use.
#include <string>

namespace vg {

class SceneObject;

struct TemplateRef {
  std::string name;

  TemplateRef() = default;
  TemplateRef(std::string n) : name(std::move(n)) {}
  // The template's prototype (loaded on first use), or null when none exists.
  SceneObject* get() const;
  explicit operator bool() const { return get() != nullptr; }
  bool empty() const { return name.empty(); }
};

}  // namespace vg
