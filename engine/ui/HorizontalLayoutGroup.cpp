/*
 * Reflects the fields it inherits from the vertical group and lines children up by running the
 * shared arrangeAlong on axis 0.
 */
#include "engine/ui/HorizontalLayoutGroup.h"

#include "engine/core/Reflect.h"

namespace vg {

void HorizontalLayoutGroup::describe(TypeBuilder<HorizontalLayoutGroup>& b) {
  b.inherit<VerticalLayoutGroup>();
}
VG_REGISTER(HorizontalLayoutGroup, "HorizontalLayoutGroup")

void HorizontalLayoutGroup::arrange(RectTransform& self,
                                    const std::vector<RectTransform*>& children) {
  arrangeAlong(0, self, children);
}

}  // namespace vg
