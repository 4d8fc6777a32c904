/*
 * Empties a transform of its children and derives two screen scale factors from the size and DPI
 * the platform reports at each call.
 */
#include "core/ExtensionMethods.h"

#include "engine/core/Engine.h"
#include "engine/platform/Platform.h"

void ExtensionMethods::DestroyChildrens(vg::Transform& transform) {
  while (transform.childCount() > 0) {
    vg::Transform* child = transform.child(0);
    child->setParent(nullptr);
    vg::destroy(&child->object());
  }
}

float ScreenUtils::ScaleRatio() {
  const auto& p = vg::platform();
  // A 1280 x 720 screen gives 2000 / 3000, about 0.67.
  return static_cast<float>(p.screenWidth() + p.screenHeight()) / 3000.0f;
}

float ScreenUtils::DpxRatio() {
  float dpi = vg::platform().dpi();
  return dpi == 0.0f ? 1.0f : dpi / 160.0f;
}
