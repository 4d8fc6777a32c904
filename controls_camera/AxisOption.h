#pragma once
// Which axes a touch widget drives.
#include <cstdint>

#include "engine/core/EnumNames.h"

enum class AxisOption : int32_t { Both = 0, OnlyHorizontal = 1, OnlyVertical = 2 };

VG_ENUM(AxisOption, {"Both", AxisOption::Both}, {"OnlyHorizontal", AxisOption::OnlyHorizontal},
        {"OnlyVertical", AxisOption::OnlyVertical})
