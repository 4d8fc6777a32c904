/*
 * Turns an axis choice into two yes/no tests, one per direction. Each test rules out only the
 * opposite single-axis value, so Both passes both.
 */
#pragma once
// Which axes a touch widget drives.
#include <cstdint>

#include "engine/core/EnumNames.h"

enum class AxisOption : int32_t { Both = 0, OnlyHorizontal = 1, OnlyVertical = 2 };

inline bool UsesHorizontal(AxisOption axes) {
  return axes != AxisOption::OnlyVertical;
}
inline bool UsesVertical(AxisOption axes) {
  return axes != AxisOption::OnlyHorizontal;
}

VG_ENUM(AxisOption, {"Both", AxisOption::Both}, {"OnlyHorizontal", AxisOption::OnlyHorizontal},
        {"OnlyVertical", AxisOption::OnlyVertical})
