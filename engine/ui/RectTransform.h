#pragma once
// Rectangle of a UI element inside its parent's: anchors (fractions of the
// parent rect), pivot, anchored position and size delta in canvas units (the
// 1920 x 1080 reference canvas scaled to the screen). Rotation (z) and scale
// come from the object's Transform. The canvas layout writes the element's
// local position into the Transform; moving the Transform (code, or
// re-parenting with the world position kept) moves the anchored position to
// match on the next layout.
#include "engine/core/Component.h"
#include "engine/math/Geometry.h"
#include "engine/math/Vec2.h"
#include "engine/ui/Affine2.h"

namespace vg {

class Canvas;

class RectTransform : public Component {
  VG_TYPE(RectTransform)
 public:
  Vec2 anchorMin{0.5f, 0.5f};
  Vec2 anchorMax{0.5f, 0.5f};
  Vec2 anchoredPosition{0.0f, 0.0f};  // pivot relative to the anchors' reference point
  Vec2 sizeDelta{100.0f, 100.0f};     // size minus the anchors' span
  Vec2 pivot{0.5f, 0.5f};

  // Edges relative to the anchor corners.
  Vec2 offsetMin() const { return anchoredPosition - scale(sizeDelta, pivot); }
  Vec2 offsetMax() const { return anchoredPosition + scale(sizeDelta, Vec2::one() - pivot); }
  void setOffsetMin(Vec2 v);
  void setOffsetMax(Vec2 v);
  // Stretches to the parent with the given inset (0: fill it).
  void stretchToParent(float inset = 0.0f);
  // axis 0: width, 1: height; keeps the anchors.
  void setSizeWithCurrentAnchors(int axis, float size);

  // Results of the last layout.
  const Rect& rect() const { return rect_; }  // local, relative to the pivot, canvas units
  const Affine2& localToScreen() const { return toScreen_; }
  Vec2 screenToLocal(Vec2 screen) const { return fromScreen_.apply(screen); }
  bool containsScreenPoint(Vec2 screen) const { return rect_.contains(screenToLocal(screen)); }
  // Corners in screen pixels: bottom left, top left, top right, bottom right.
  void screenCorners(Vec2 out[4]) const;
  Rect screenRect() const;  // bounds of the corners
  Vec2 screenCenter() const { return toScreen_.apply(rect_.center()); }
  bool laidOut() const { return laidOut_; }

  Canvas* canvas() const;  // the root canvas above, or null

 private:
  friend class UiLayout;
  Rect rect_;
  Affine2 toScreen_;
  Affine2 fromScreen_;
  Vec2 written_;          // local position the layout last wrote
  bool laidOut_ = false;  // written_ is valid
};

}  // namespace vg
