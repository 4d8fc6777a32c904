#pragma once
// Clips drawing and pointer hits of the subtree to this element's rectangle
// (a scroll view's viewport). Axis-aligned: a rotated mask clips to its bounds.
#include "engine/core/Component.h"

namespace vg {

class RectMask : public Component {
  VG_TYPE(RectMask)
};

}  // namespace vg
