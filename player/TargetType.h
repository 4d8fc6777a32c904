#pragma once
// What an aimed ray found; weapons damage only Enemy results.
#include <cstdint>

#include "engine/core/EnumNames.h"

enum class TargetType : int32_t { Enemy = 0, Default = 1, UseObject = 2, None = 3 };

VG_ENUM(TargetType, {"Enemy", TargetType::Enemy}, {"Default", TargetType::Default},
        {"UseObject", TargetType::UseObject}, {"None", TargetType::None})
