/*
 * Registers the aspect mode names and the component's two fields, and marks its object dirty in
 * the UI system whenever the fitter is switched on or off. No sizing is done here: the code only
 * stores the settings and signals the change.
 */
#include "engine/ui/AspectRatioFitter.h"

#include "engine/core/Reflect.h"
#include "engine/ui/UiSystem.h"

VG_ENUM(vg::AspectMode, {"None", vg::AspectMode::None},
        {"WidthControlsHeight", vg::AspectMode::WidthControlsHeight},
        {"HeightControlsWidth", vg::AspectMode::HeightControlsWidth},
        {"FitInParent", vg::AspectMode::FitInParent},
        {"EnvelopeParent", vg::AspectMode::EnvelopeParent})

namespace vg {

void AspectRatioFitter::describe(TypeBuilder<AspectRatioFitter>& b) {
  b.field("aspectMode", &AspectRatioFitter::aspectMode)
      .field("aspectRatio", &AspectRatioFitter::aspectRatio);
}
VG_REGISTER(AspectRatioFitter, "AspectRatioFitter")

void AspectRatioFitter::onEnable() {
  UiSystem::markDirty(object());
}
void AspectRatioFitter::onDisable() {
  UiSystem::markDirty(object());
}

}  // namespace vg
