/*
 * Runs a combo effect together with a set of trail objects: they are switched on after the base
 * effect starts and off after it stops. Unset entries in Trails are skipped.
 */
#include "combat/TrailedComboVFX.h"

#include "engine/core/Reflect.h"
#include "engine/core/SceneObject.h"
#include "engine/render/TrailRenderer.h"

void TrailedComboVFX::describe(vg::TypeBuilder<TrailedComboVFX>& b) {
  b.inherit<BaseComboVFX>();
  b.field("DebugLog_TrailedComboVFX", &TrailedComboVFX::DebugLog_TrailedComboVFX)
      .field("Trails", &TrailedComboVFX::Trails);
}
VG_REGISTER(TrailedComboVFX, "TrailedComboVFX")

void TrailedComboVFX::ActivateFX() {
  BaseComboVFX::ActivateFX();
  for (auto& trail : Trails)
    if (trail) trail->object().setActive(true);
}

void TrailedComboVFX::DeactivateFX() {
  BaseParticlesVFX::DeactivateFX();
  for (auto& trail : Trails)
    if (trail) trail->object().setActive(false);
}
