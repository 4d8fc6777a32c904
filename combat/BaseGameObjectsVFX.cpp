/*
 * Shows a list of scene objects while a timed effect runs and hides them when it stops. The timing
 * stays in BaseFX, whose automatic stop reaches the StopEffect override here. Empty references in
 * the list are skipped, and a repeated start merely sets the objects active again.
 */
#include "combat/BaseGameObjectsVFX.h"

#include "engine/core/Reflect.h"
#include "engine/core/SceneObject.h"

void BaseGameObjectsVFX::describe(vg::TypeBuilder<BaseGameObjectsVFX>& b) {
  b.inherit<BaseFX>();
  b.field("DebugLog_BaseGameObjectsVFX", &BaseGameObjectsVFX::DebugLog_BaseGameObjectsVFX)
      .field("GameObjects", &BaseGameObjectsVFX::GameObjects);
}
VG_REGISTER(BaseGameObjectsVFX, "BaseGameObjectsVFX")

void BaseGameObjectsVFX::StartEffect() {
  ActivateFX();
  BaseFX::StartEffect();
}

void BaseGameObjectsVFX::StopEffect() {
  DeactivateFX();
  BaseFX::StopEffect();
}

void BaseGameObjectsVFX::ActivateFX() {
  for (auto& o : GameObjects)
    if (o) o->setActive(true);
}

void BaseGameObjectsVFX::DeactivateFX() {
  for (auto& o : GameObjects)
    if (o) o->setActive(false);
}
