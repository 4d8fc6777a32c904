/*
 * Registers the shared graphic fields, marks the object dirty on enable and disable, and finds or
 * adds the rect transform.
 */
#include "engine/ui/Graphic.h"

#include "engine/core/Reflect.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UiSystem.h"

namespace vg {

void Graphic::describe(TypeBuilder<Graphic>& b) {
  b.field("color", &Graphic::color).field("raycastTarget", &Graphic::raycastTarget);
}
VG_REGISTER(Graphic, "Graphic")

void Graphic::onEnable() {
  // Called for its side effect: the rect transform exists before the object is marked dirty.
  rectTransform();
  UiSystem::markDirty(object());
}

void Graphic::onDisable() {
  UiSystem::markDirty(object());
}

RectTransform& Graphic::rectTransform() {
  if (!rect_ || !rect_->alive()) {
    rect_ = object().getComponent<RectTransform>();
    if (!rect_) rect_ = object().addComponent<RectTransform>();
  }
  return *rect_;
}

}  // namespace vg
