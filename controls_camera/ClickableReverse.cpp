/*
 * Passes pointer events caught by an overlay to the handlers of the objects beneath it, found by a
 * new raycast for each event. Components that take a press or drag are remembered with the event
 * data. A normal release clears the press record, while an exit or disable uses it to send the
 * release itself; drags are ended from their record alone.
 */
#include "controls_camera/ClickableReverse.h"

#include <algorithm>

#include "engine/core/Engine.h"
#include "engine/core/Reflect.h"
#include "engine/core/Transform.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/UiSystem.h"

namespace Game::GlobalComponent::Training {

void ClickableReverse::describe(vg::TypeBuilder<ClickableReverse>& b) {
  b.field("RootRaycaster", &ClickableReverse::RootRaycaster);
}
VG_REGISTER(ClickableReverse, "Game.GlobalComponent.Training.ClickableReverse")

namespace {
template <class H>
void remember(std::vector<vg::Ref<vg::Component>>& list, H& handler) {
  // The handler interfaces are not components, so a cross-cast finds the one to hold by reference.
  auto* c = dynamic_cast<vg::Component*>(&handler);
  if (!c) return;
  for (const auto& r : list)
    if (r.get() == c) return;
  list.emplace_back(c);
}
}  // namespace

std::vector<vg::SceneObject*> ClickableReverse::Beneath(vg::Vec2 position) const {
  std::vector<vg::SceneObject*> objects;
  if (!vg::Engine::hasCurrent()) return objects;
  const vg::Canvas* root = RootRaycaster.get();
  for (const vg::UiHit& hit : vg::engine().service<vg::UiSystem>().raycastAll(position)) {
    vg::SceneObject* o = hit.object;
    // Skipping the overlay itself keeps an event from being sent back here without end.
    if (!o || o == &object()) continue;
    if (root && !o->transform().isChildOf(root->transform())) continue;
    // One object may hold more than one raycast target.
    if (std::find(objects.begin(), objects.end(), o) == objects.end()) objects.push_back(o);
  }
  return objects;
}

void ClickableReverse::onPointerDown(vg::PointerEventData& e) {
  for (vg::SceneObject* o : Beneath(e.position)) {
    vg::ui::execute<vg::PointerDownHandler>(o, [&](vg::PointerDownHandler& h) {
      h.onPointerDown(e);
      remember(downPressedComponents, h);
      // Set only when a handler took the press, so an empty value means there is nothing to end.
      downEventData = e;
    });
  }
}

void ClickableReverse::onPointerUp(vg::PointerEventData& e) {
  for (vg::SceneObject* o : Beneath(e.position))
    vg::ui::execute<vg::PointerUpHandler>(o, [&](vg::PointerUpHandler& h) { h.onPointerUp(e); });
  // Forgotten after the release, so a later exit or disable does not send a second one.
  downPressedComponents.clear();
  downEventData.reset();
}

void ClickableReverse::onPointerClick(vg::PointerEventData& e) {
  for (vg::SceneObject* o : Beneath(e.position))
    vg::ui::execute<vg::PointerClickHandler>(
        o, [&](vg::PointerClickHandler& h) { h.onPointerClick(e); });
}

void ClickableReverse::onPointerExit(vg::PointerEventData&) {
  EndPress();
}

void ClickableReverse::onDrag(vg::PointerEventData& e) {
  for (vg::SceneObject* o : Beneath(e.position)) {
    vg::ui::execute<vg::DragHandler>(o, [&](vg::DragHandler& h) {
      h.onDrag(e);
      // A drag that crosses two handlers records both, and each is told when it ends.
      remember(dragedComponents, h);
      dragEventData = e;
    });
  }
}

void ClickableReverse::onEndDrag(vg::PointerEventData&) {
  EndDrag();
}

void ClickableReverse::onDisable() {
  EndPress();
  EndDrag();
}

void ClickableReverse::EndPress() {
  // Taken out first: a handler may start another press.
  auto pressed = std::move(downPressedComponents);
  auto data = std::move(downEventData);
  downPressedComponents.clear();
  // A moved-from optional still counts as holding a value; without the reset HasPendingPress would
  // stay true.
  downEventData.reset();
  if (!data) return;
  // A null reference or a component that handles only the press fails the cast and is passed over.
  for (const auto& r : pressed)
    if (auto* h = dynamic_cast<vg::PointerUpHandler*>(r.get())) h->onPointerUp(*data);
}

void ClickableReverse::EndDrag() {
  auto dragged = std::move(dragedComponents);
  auto data = std::move(dragEventData);
  dragedComponents.clear();
  dragEventData.reset();
  // Makes a second call harmless, as when the overlay is disabled after the drag has ended.
  if (!data) return;
  for (const auto& r : dragged)
    if (auto* h = dynamic_cast<vg::EndDragHandler*>(r.get())) h->onEndDrag(*data);
}

}  // namespace Game::GlobalComponent::Training
