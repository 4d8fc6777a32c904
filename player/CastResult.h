#pragma once
// The result of one aimed ray, filled by the aiming code.
#include "engine/core/Object.h"
#include "engine/core/TypeRegistry.h"
#include "engine/math/Vec3.h"
#include "player/TargetType.h"

namespace vg {
class SceneObject;
template <class T>
class TypeBuilder;
}  // namespace vg
class HitEntity;

struct CastResult {
  VG_TYPE(CastResult)
 public:
  vg::Ref<vg::SceneObject> TargetObject;
  vg::Vec3 HitPosition = vg::Vec3::zero();
  ::TargetType TargetType = ::TargetType::None;
  vg::Ref<::HitEntity> HitEntity;  // the damageable thing hit, if any
  vg::Vec3 HitVector = vg::Vec3::zero();
  float RayLength = 0.0f;
};
