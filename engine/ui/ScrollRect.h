#pragma once
// A scroll view: dragging moves the content inside the viewport (which clips
// it, with a RectMask), kept so the content never leaves a gap.
#include "engine/core/Component.h"
#include "engine/math/Geometry.h"
#include "engine/ui/PointerEvents.h"

namespace vg {

class RectTransform;

class ScrollRect : public Component,
                   public InitializePotentialDragHandler,
                   public BeginDragHandler,
                   public DragHandler,
                   public EndDragHandler {
  VG_TYPE(ScrollRect)
 public:
  Ref<RectTransform> content;
  Ref<RectTransform> viewport;  // empty: this object's rect
  bool horizontal = true;
  bool vertical = true;

  // 0..1 per axis: x 0 = left edge shown, y 0 = bottom edge shown.
  Vec2 normalizedPosition();
  void setNormalizedPosition(Vec2 n);

  void onInitializePotentialDrag(PointerEventData& e) override;
  void onBeginDrag(PointerEventData& e) override;
  void onDrag(PointerEventData& e) override;
  void onEndDrag(PointerEventData& e) override;

 private:
  RectTransform* view();
  // Content bounds in viewport-local units.
  Rect contentBounds(RectTransform& view, RectTransform& content);
  void clampContent();
  Vec2 dragStartLocal_;
  Vec2 contentStart_;
  bool dragging_ = false;
};

}  // namespace vg
