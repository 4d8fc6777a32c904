/*
 * Binds the fields of CastResult to string names and registers the type, so reflection code can
 * reach target, hit point and ray length by name.
 */
#include "player/CastResult.h"

#include "engine/core/Reflect.h"
#include "player/HitEntity.h"

void CastResult::describe(vg::TypeBuilder<CastResult>& b) {
  b.field("TargetObject", &CastResult::TargetObject)
      .field("HitPosition", &CastResult::HitPosition)
      .field("TargetType", &CastResult::TargetType)
      .field("HitEntity", &CastResult::HitEntity)
      .field("HitVector", &CastResult::HitVector)
      .field("RayLength", &CastResult::RayLength);
}
VG_REGISTER(CastResult, "CastResult")
