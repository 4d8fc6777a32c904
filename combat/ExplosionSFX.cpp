/*
 * Plays a blast's sound and shows its flash. The short Emit forwards to the full one without a
 * clip; that one plays the sound, takes the flash from the pool, restarts its particle systems and
 * books its return.
 */
#include "combat/ExplosionSFX.h"

#include "core/PointSoundManager.h"
#include "core/PoolManager.h"
#include "core/TypeOfSound.h"
#include "engine/core/Reflect.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Transform.h"
#include "engine/render/ParticleSystem.h"

void ExplosionSFX::describe(vg::TypeBuilder<ExplosionSFX>& b) {
  b.field("PrefabDestructTime", &ExplosionSFX::PrefabDestructTime);
}
VG_REGISTER(ExplosionSFX, "ExplosionSFX")

namespace {

// A reused flash starts over: its systems only play by themselves on creation.
// Walks the children by hand, so a blast allocates nothing.
void Restart(vg::SceneObject& o) {
  if (auto* ps = o.getComponent<vg::ParticleSystem>()) {
    // Stopped first, so a system still running from its last use begins anew.
    ps->stop(true);
    ps->play();
  }
  // Goes on below children that have no particle system themselves.
  for (vg::Transform* child : o.transform().children()) Restart(child->object());
}

}  // namespace

void ExplosionSFX::Emit(vg::Vec3 pos, const vg::TemplateRef& prefub) {
  Emit(pos, prefub, nullptr, 1.0f);
}

void ExplosionSFX::Emit(vg::Vec3 pos, const vg::TemplateRef& prefub,
                        const vg::AudioClipPtr& customSound, float customVolume) {
  ExplosionPrefab = prefub;
  if (PointSoundManager* sounds = PointSoundManager::Instance()) {
    // customVolume applies only to a custom clip.
    if (customSound)
      sounds->PlaySoundAtPoint(pos, customSound, customVolume);
    else
      sounds->PlaySoundAtPoint(pos, TypeOfSound::Explosion);
  }
  vg::SceneObject* prefab = prefub.get();
  // The sound has already been started, so a missing template or pool affects only the flash,
  // which is left to the base emitter.
  if (!prefab || !PoolManager::Exists()) {
    SceneEmitterSFX::Emit(pos);
    return;
  }
  PoolManager& pool = PoolManager::Instance();
  vg::SceneObject* fx = pool.GetFromPool(*prefab, pos, vg::Quat::identity());
  if (!fx) return;
  Restart(*fx);
  // A longer effect is cut short: with 3 seconds here, one of 5 loses its last 2.
  pool.ReturnToPoolWithDelay(fx, PrefabDestructTime);
}
