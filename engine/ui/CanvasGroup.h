#pragma once
// Alpha, interactivity and pointer blocking for a whole subtree; nested
// groups multiply alpha and AND the flags.
#include "engine/core/Component.h"

namespace vg {

class CanvasGroup : public Component {
  VG_TYPE(CanvasGroup)
 public:
  float alpha = 1.0f;
  bool interactable = true;
  bool blocksRaycasts = true;  // false: pointers go through the subtree
  bool ignoreParentGroups = false;
};

}  // namespace vg
