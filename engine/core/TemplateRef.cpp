/*
 * Looks up a template by its stored name through the current engine's template store.
 */
#include "engine/core/TemplateRef.h"

#include "engine/core/Engine.h"
#include "engine/core/Templates.h"

namespace vg {

SceneObject* TemplateRef::get() const {
  if (name.empty() || !Engine::hasCurrent()) return nullptr;
  return Engine::current().templates().get(name);
}

}  // namespace vg
