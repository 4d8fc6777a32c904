#pragma once
// Lays out a canvas: rects from anchors, layout groups and aspect fitters,
// screen maps, masks, and the flat drawing-order node list hit tests and
// drawing walk. changed() tells cheaply whether anything that feeds the
// layout moved since the last run, so an unchanged frame does no layout.
#include "engine/math/Geometry.h"
#include "engine/math/Vec2.h"
#include "engine/ui/Affine2.h"

namespace vg {

class Canvas;
class RectTransform;

class UiLayout {
 public:
  static bool changed(const Canvas& canvas, Vec2 screen);
  static void run(Canvas& canvas, Vec2 screen);

 private:
  static void visit(Canvas& canvas, RectTransform& r, int parent, const Affine2& parentMap,
                    const Rect& parentRect, bool isRoot);
};

}  // namespace vg
