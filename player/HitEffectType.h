#pragma once
// Which single hit emitter plays where a HitEntity is hit.
#include <cstdint>

#include "engine/core/EnumNames.h"

enum class HitEffectType : int32_t { Blood = 0, Sparks = 1 };

VG_ENUM(HitEffectType, {"Blood", HitEffectType::Blood}, {"Sparks", HitEffectType::Sparks})
