#pragma once
// Lines the children up left to right; the same options as the vertical group.
#include "engine/ui/VerticalLayoutGroup.h"

namespace vg {

class HorizontalLayoutGroup : public VerticalLayoutGroup {
  VG_TYPE(HorizontalLayoutGroup)
 public:
  HorizontalLayoutGroup() {
    childForceExpandWidth = false;
    childForceExpandHeight = true;
  }
  void arrange(RectTransform& self, const std::vector<RectTransform*>& children) override;
};

}  // namespace vg
