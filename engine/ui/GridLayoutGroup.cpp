/*
 * Spreads children over a grid of equal cells. gridShape turns the child count and inner width
 * into columns and rows; arrange sizes the whole grid from that, aligns it inside the padding and
 * hands each child's cell to the inherited place, which writes its anchors, size and position.
 */
#include "engine/ui/GridLayoutGroup.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Reflect.h"
#include "engine/ui/RectTransform.h"

VG_ENUM(vg::GridConstraint, {"Flexible", vg::GridConstraint::Flexible},
        {"FixedColumnCount", vg::GridConstraint::FixedColumnCount},
        {"FixedRowCount", vg::GridConstraint::FixedRowCount})

namespace vg {

void GridLayoutGroup::describe(TypeBuilder<GridLayoutGroup>& b) {
  b.inherit<LayoutGroup>();
  b.field("cellSize", &GridLayoutGroup::cellSize)
      .field("spacing", &GridLayoutGroup::spacing)
      .field("constraint", &GridLayoutGroup::constraint)
      .field("constraintCount", &GridLayoutGroup::constraintCount);
}
VG_REGISTER(GridLayoutGroup, "GridLayoutGroup")

void GridLayoutGroup::gridShape(int count, float innerWidth, int& columns, int& rows) const {
  // Both counts are raised to at least 1, so the divisions below never divide by zero.
  const int n = std::max(count, 1);
  const int k = std::max(constraintCount, 1);
  if (constraint == GridConstraint::FixedColumnCount) {
    columns = k;
    // Integer division rounded up: 7 children in 3 columns give (7 + 2) / 3 = 3 rows.
    rows = (n + k - 1) / k;
  } else if (constraint == GridConstraint::FixedRowCount) {
    rows = k;
    columns = (n + k - 1) / k;
  } else {
    const float step = cellSize.x + spacing.x;
    // The last column needs no spacing after it, so one spacing is added to the width: 320 wide
    // with cells of 100 and spacing 10 gives 330 / 110 = 3 columns. The small extra keeps an exact
    // fit from rounding down to one fewer.
    columns =
        step > 0
            ? std::max(1, static_cast<int>(std::floor((innerWidth + spacing.x + 1e-3f) / step)))
            : 1;
    // Columns beyond the child count would widen the grid and throw off its alignment.
    columns = std::min(columns, n);
    rows = (n + columns - 1) / columns;
  }
}

void GridLayoutGroup::arrange(RectTransform& self, const std::vector<RectTransform*>& children) {
  if (children.empty()) return;
  const Rect r = self.rect();
  const float innerW = r.width - static_cast<float>(paddingLeft + paddingRight);
  const float innerH = r.height - static_cast<float>(paddingTop + paddingBottom);
  int columns = 1, rows = 1;
  gridShape(static_cast<int>(children.size()), innerW, columns, rows);
  // Fixed rows fill column by column.
  const bool byColumn = constraint == GridConstraint::FixedRowCount;
  const float gridW = columns * cellSize.x + (columns - 1) * spacing.x;
  const float gridH = rows * cellSize.y + (rows - 1) * spacing.y;
  const Vec2 align = alignmentFactors();
  // Leftover space is shared out by the alignment factor: 0 keeps the grid at the left, 0.5
  // centres it. A grid larger than the inner area gives a negative remainder and overhangs.
  const float x0 = static_cast<float>(paddingLeft) + (innerW - gridW) * align.x;
  const float y0 = static_cast<float>(paddingTop) + (innerH - gridH) * align.y;
  for (size_t i = 0; i < children.size(); ++i) {
    const int idx = static_cast<int>(i);
    // With 2 fixed rows, child 3 lands in column 1, row 1; with 3 columns filled by row, it lands
    // in column 0, row 1.
    const int col = byColumn ? idx / rows : idx % columns;
    const int row = byColumn ? idx % rows : idx / columns;
    place(*children[i], x0 + col * (cellSize.x + spacing.x), y0 + row * (cellSize.y + spacing.y),
          cellSize.x, cellSize.y);
  }
}

}  // namespace vg
