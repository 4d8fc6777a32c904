#pragma once
// Pointer events of the UI: the data handed to handlers and the handler
// interfaces a component implements to receive them. Events go to the
// object under the pointer (the topmost raycast target); down, click and the
// drag events bubble to the nearest parent with a handler, enter and exit
// reach every object entered or left.
//
//   class Knob : public vg::Component, public vg::PointerDownHandler {
//     void onPointerDown(vg::PointerEventData& e) override { ... }
//   };
#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/core/SceneObject.h"
#include "engine/math/Vec2.h"

namespace vg {

enum class PointerButton { Left = 0, Right = 1, Middle = 2 };

struct PointerEventData {
  int pointerId = 0;  // touch finger id; -1..-3 mouse buttons; scripts use their own
  Vec2 position;      // screen pixels, origin bottom left
  Vec2 delta;         // since the last event of this pointer
  Vec2 pressPosition;
  PointerButton button = PointerButton::Left;
  Ref<SceneObject> hitObject;        // topmost raycast target under the pointer now
  Ref<SceneObject> pointerEnter;     // object the pointer is over
  Ref<SceneObject> pointerPress;     // object that took the press (has a down or click handler)
  Ref<SceneObject> rawPointerPress;  // object hit at the press
  Ref<SceneObject> pointerDrag;      // object receiving the drag
  bool dragging = false;
  bool eligibleForClick = false;
  bool useDragThreshold = true;  // a handler may clear it in onInitializePotentialDrag
  int clickCount = 0;
  float clickTime = 0.0f;
  bool used = false;
};

struct PointerEnterHandler {
  virtual ~PointerEnterHandler() = default;
  virtual void onPointerEnter(PointerEventData& e) = 0;
};
struct PointerExitHandler {
  virtual ~PointerExitHandler() = default;
  virtual void onPointerExit(PointerEventData& e) = 0;
};
struct PointerDownHandler {
  virtual ~PointerDownHandler() = default;
  virtual void onPointerDown(PointerEventData& e) = 0;
};
struct PointerUpHandler {
  virtual ~PointerUpHandler() = default;
  virtual void onPointerUp(PointerEventData& e) = 0;
};
struct PointerClickHandler {
  virtual ~PointerClickHandler() = default;
  virtual void onPointerClick(PointerEventData& e) = 0;
};
struct InitializePotentialDragHandler {
  virtual ~InitializePotentialDragHandler() = default;
  virtual void onInitializePotentialDrag(PointerEventData& e) = 0;
};
struct BeginDragHandler {
  virtual ~BeginDragHandler() = default;
  virtual void onBeginDrag(PointerEventData& e) = 0;
};
struct DragHandler {
  virtual ~DragHandler() = default;
  virtual void onDrag(PointerEventData& e) = 0;
};
struct EndDragHandler {
  virtual ~EndDragHandler() = default;
  virtual void onEndDrag(PointerEventData& e) = 0;
};

namespace ui {

// Calls fn(handler) on every active and enabled component of o that is an H;
// returns how many there were.
template <class H, class Fn>
int execute(SceneObject* o, Fn&& fn) {
  if (!o || !o->activeInHierarchy()) return 0;
  int n = 0;
  // Index loop: a handler may add components.
  for (size_t i = 0; i < o->components().size(); ++i) {
    Component* c = o->components()[i].get();
    if (!c->isActiveAndEnabled()) continue;
    if (H* h = dynamic_cast<H*>(c)) {
      fn(*h);
      ++n;
    }
  }
  return n;
}

template <class H>
bool hasHandler(const SceneObject* o) {
  if (!o || !o->activeInHierarchy()) return false;
  for (const auto& c : o->components())
    if (c->isActiveAndEnabled() && dynamic_cast<H*>(c.get())) return true;
  return false;
}

// The object itself or the nearest parent with an H, or null.
template <class H>
SceneObject* handlerInParents(SceneObject* o) {
  for (Transform* t = o ? &o->transform() : nullptr; t; t = t->parent())
    if (hasHandler<H>(&t->object())) return &t->object();
  return nullptr;
}

// Bubbling delivery: the nearest object up from o that handles H gets it; returns that object.
template <class H, class Fn>
SceneObject* executeHierarchy(SceneObject* o, Fn&& fn) {
  SceneObject* target = handlerInParents<H>(o);
  if (target) execute<H>(target, fn);
  return target;
}

}  // namespace ui
}  // namespace vg
