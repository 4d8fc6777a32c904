/*
 * Registers the group's four settings by name under its component type; it holds plain data, with
 * no behaviour of its own here.
 */
#include "engine/ui/CanvasGroup.h"

#include "engine/core/Reflect.h"

namespace vg {

void CanvasGroup::describe(TypeBuilder<CanvasGroup>& b) {
  b.field("alpha", &CanvasGroup::alpha)
      .field("interactable", &CanvasGroup::interactable)
      .field("blocksRaycasts", &CanvasGroup::blocksRaycasts)
      .field("ignoreParentGroups", &CanvasGroup::ignoreParentGroups);
}
VG_REGISTER(CanvasGroup, "CanvasGroup")

}  // namespace vg
