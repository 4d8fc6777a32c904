#pragma once
// How the aim pad and the look pad turn finger motion into axis values.
#include <cstdint>

#include "engine/core/EnumNames.h"

enum class ControlStyle : int32_t { Absolute = 0, Relative = 1, Swipe = 2, Look = 3 };

VG_ENUM(ControlStyle, {"Absolute", ControlStyle::Absolute}, {"Relative", ControlStyle::Relative},
        {"Swipe", ControlStyle::Swipe}, {"Look", ControlStyle::Look})
