/*
 * Gathers the particle systems under the object on awake, and Emit moves the whole flash through
 * its own transform.
 */
#include "player/GunSFX.h"

#include "engine/core/Reflect.h"
#include "engine/math/Quat.h"
#include "engine/render/ParticleSystem.h"

void GunSFX::describe(vg::TypeBuilder<GunSFX>& b) {}
VG_REGISTER(GunSFX, "GunSFX")

void GunSFX::awake() {
  emmiters.clear();
  for (auto* ps : object().getComponentsInChildren<vg::ParticleSystem>(true))
    emmiters.emplace_back(ps);
}

void GunSFX::Emit(vg::Vec3 pos, vg::Vec3 direction) {
  transform().setPosition(pos);
  // A zero direction has no heading, so the last rotation stays.
  if (direction.sqrLength() > 0.0f) transform().setRotation(vg::Quat::lookRotation(direction));
}
