/*
 * Tracks hover and press from pointer events and shows the resulting state on a graphic. The
 * handlers only set flags; state() ranks them together with isInteractable(), and applyState()
 * changes the graphic when the result differs from what was last shown. lateUpdate repeats that
 * check, so changes to the flag or to a canvas group appear without an event.
 */
#include "engine/ui/Selectable.h"

#include "engine/core/Reflect.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/UiImage.h"

VG_ENUM(vg::Transition, {"None", vg::Transition::None}, {"ColorTint", vg::Transition::ColorTint},
        {"SpriteSwap", vg::Transition::SpriteSwap})

namespace vg {

void Selectable::describe(TypeBuilder<Selectable>& b) {
  b.field("interactable", &Selectable::interactable)
      .field("transition", &Selectable::transition)
      .field("targetGraphic", &Selectable::targetGraphic)
      .field("normalColor", &Selectable::normalColor)
      .field("highlightedColor", &Selectable::highlightedColor)
      .field("pressedColor", &Selectable::pressedColor)
      .field("disabledColor", &Selectable::disabledColor)
      .field("highlightedSprite", &Selectable::highlightedSprite)
      .field("pressedSprite", &Selectable::pressedSprite)
      .field("disabledSprite", &Selectable::disabledSprite);
}
VG_REGISTER(Selectable, "Selectable")

void Selectable::onEnable() {
  // Forgets the last shown state so that applyState writes the look even if the state is the same
  // as before.
  shownValid_ = false;
  applyState();
}

void Selectable::onDisable() {
  // Cleared so that a control enabled again does not come back highlighted or pressed from an old
  // pointer.
  hovered_ = pressed_ = false;
  applyState();
}

void Selectable::lateUpdate() {
  applyState();
}

bool Selectable::isInteractable() const {
  if (!interactable) return false;
  // Walks from this object to the root. An enabled group that is not interactable blocks the
  // control; one that ignores its parents ends the walk, so groups higher up no longer count.
  for (const Transform* t = &transform(); t; t = t->parent()) {
    for (CanvasGroup* g : t->object().getComponents<CanvasGroup>()) {
      if (!g->enabled()) continue;
      if (!g->interactable) return false;
      if (g->ignoreParentGroups) return true;
    }
  }
  return true;
}

SelectionState Selectable::state() const {
  // The order sets the priority: disabled hides a press, and a press hides the hover that usually
  // goes with it.
  if (!isInteractable()) return SelectionState::Disabled;
  if (pressed_) return SelectionState::Pressed;
  if (hovered_) return SelectionState::Highlighted;
  return SelectionState::Normal;
}

Graphic* Selectable::target() {
  if (Graphic* g = targetGraphic.get()) return g;
  return object().getComponent<Graphic>();
}

void Selectable::applyState() {
  const SelectionState s = isActiveAndEnabled() ? state() : SelectionState::Normal;
  if (shownValid_ && s == shown_) return;
  shown_ = s;
  shownValid_ = true;
  Graphic* g = target();
  if (!g) return;
  if (transition == Transition::ColorTint) {
    // Indexed by SelectionState, so the order must match the enum; the sprite names below follow
    // the same order.
    const Color c[] = {normalColor, highlightedColor, pressedColor, disabledColor};
    g->stateTint = c[static_cast<int>(s)];
  } else if (transition == Transition::SpriteSwap) {
    if (auto* img = dynamic_cast<UiImage*>(g)) {
      // The image's own sprite is saved once, before the first swap overwrites it, so the normal
      // state can restore it.
      if (!haveNormalSprite_) {
        normalSprite_ = img->spriteName;
        haveNormalSprite_ = true;
      }
      const std::string* names[] = {&normalSprite_, &highlightedSprite, &pressedSprite,
                                    &disabledSprite};
      // A state with no sprite name of its own falls back to the normal sprite.
      const std::string& want =
          names[static_cast<int>(s)]->empty() ? normalSprite_ : *names[static_cast<int>(s)];
      img->spriteName = want;
    }
  }
}

void Selectable::onPointerEnter(PointerEventData&) {
  hovered_ = true;
  applyState();
}

void Selectable::onPointerExit(PointerEventData&) {
  hovered_ = false;
  applyState();
}

void Selectable::onPointerDown(PointerEventData& e) {
  if (e.button != PointerButton::Left || !isInteractable()) return;
  pressed_ = true;
  applyState();
}

void Selectable::onPointerUp(PointerEventData&) {
  // Cleared without checking the button or isInteractable(), so a control disabled during a press
  // does not stay pressed.
  pressed_ = false;
  applyState();
}

}  // namespace vg
