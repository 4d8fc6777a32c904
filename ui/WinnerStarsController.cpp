/*
 * Toggles star objects: awake switches them off, and SetStarts later turns on as many as asked,
 * from the front.
 */
#include "ui/WinnerStarsController.h"

#include "engine/core/Reflect.h"
#include "engine/core/SceneObject.h"

void WinnerStarsController::describe(vg::TypeBuilder<WinnerStarsController>& b) {
  b.field("Stars", &WinnerStarsController::Stars);
  b.method("SetStarts", &WinnerStarsController::SetStarts);
}
VG_REGISTER(WinnerStarsController, "WinnerStarsController")

void WinnerStarsController::awake() {
  for (auto& star : Stars)
    if (vg::SceneObject* s = star.get()) s->setActive(false);
}

void WinnerStarsController::SetStarts(int count) {
  // With three stars, a count of 2 lights indices 0 and 1.
  for (size_t i = 0; i < Stars.size(); ++i)
    if (vg::SceneObject* s = Stars[i].get()) s->setActive(static_cast<int>(i) < count);
}
