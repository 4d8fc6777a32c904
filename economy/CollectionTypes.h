/*
 * Names the collection sets; their values index the manager's count arrays, so they must run from
 * 0 to CollectionTypesCount - 1.
 */
#pragma once
// The city's collections.
#include <cstdint>

#include "engine/core/EnumNames.h"

enum class CollectionTypes : int32_t { Battery = 0, Energetic = 1, Badge = 2 };
VG_ENUM(CollectionTypes, {"Battery", CollectionTypes::Battery},
        {"Energetic", CollectionTypes::Energetic}, {"Badge", CollectionTypes::Badge})
inline constexpr int CollectionTypesCount = 3;
