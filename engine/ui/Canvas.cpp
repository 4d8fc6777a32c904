/*
 * Registers the canvas settings and joins or leaves the UI system as the component is enabled or
 * disabled, requesting a fresh layout on each enable.
 */
#include "engine/ui/Canvas.h"

#include "engine/core/Reflect.h"
#include "engine/ui/UiSystem.h"

namespace vg {

void Canvas::describe(TypeBuilder<Canvas>& b) {
  b.field("referenceResolution", &Canvas::referenceResolution)
      .field("matchWidthOrHeight", &Canvas::matchWidthOrHeight)
      .field("sortOrder", &Canvas::sortOrder);
}
VG_REGISTER(Canvas, "Canvas")

void Canvas::onEnable() {
  dirty_ = true;
  Engine::current().service<UiSystem>().addCanvas(this);
}

void Canvas::onDisable() {
  // Unlike onEnable, this copes with the service being absent.
  if (auto* ui = Engine::current().findService<UiSystem>()) ui->removeCanvas(this);
}

}  // namespace vg
