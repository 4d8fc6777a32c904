#pragma once
// Places the children in cells of one size, row by row from the top left.
#include "engine/ui/LayoutGroup.h"

namespace vg {

enum class GridConstraint { Flexible, FixedColumnCount, FixedRowCount };

class GridLayoutGroup : public LayoutGroup {
  VG_TYPE(GridLayoutGroup)
 public:
  Vec2 cellSize{100.0f, 100.0f};
  Vec2 spacing{0.0f, 0.0f};
  GridConstraint constraint = GridConstraint::Flexible;  // Flexible: as many columns as fit
  int constraintCount = 2;

  void arrange(RectTransform& self, const std::vector<RectTransform*>& children) override;
  // Columns and rows for a child count in a rect of the given inner width.
  void gridShape(int count, float innerWidth, int& columns, int& rows) const;
};

}  // namespace vg
