#include "combat/TraceSFX.h"

#include "engine/core/Reflect.h"
#include "engine/math/Quat.h"

void TraceSFX::describe(vg::TypeBuilder<TraceSFX>& b) {}
VG_REGISTER(TraceSFX, "TraceSFX")

void TraceSFX::Emit(const vg::Transform& muzzle, vg::Vec3 direction) {
  transform().setPosition(muzzle.position());
  if (direction.sqrLength() > 1e-8f) transform().setRotation(vg::Quat::lookRotation(direction));
  for (auto& ps : emmiters)
    if (ps) ps->emit(1);
}
