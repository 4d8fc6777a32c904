/*
 * Drops a randomly picked blood object at a hit point, in addition to what the base emitter does
 * there. The object comes from the pool and its return is scheduled at once, so nothing here has
 * to track it.
 */
#include "combat/BloodSFX.h"

#include "core/PoolManager.h"
#include "engine/core/Reflect.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Transform.h"
#include "engine/math/Random.h"
#include "engine/render/ParticleSystem.h"

void BloodSFX::describe(vg::TypeBuilder<BloodSFX>& b) {
  b.field("BloodSFXPrefabs", &BloodSFX::BloodSFXPrefabs);
}
VG_REGISTER(BloodSFX, "BloodSFX")

void BloodSFX::Emit(vg::Vec3 pos) {
  SceneEmitterSFX::Emit(pos);
  if (BloodSFXPrefabs.empty()) return;
  // The pick is used directly as an index, so the upper bound must be exclusive: three templates
  // give 0 to 2.
  const int pick = vg::Random::range(0, static_cast<int>(BloodSFXPrefabs.size()));
  vg::SceneObject* prefab = BloodSFXPrefabs[static_cast<size_t>(pick)].get();
  if (!prefab) return;
  PoolManager& pool = PoolManager::Instance();
  if (vg::SceneObject* blood = pool.GetFromPool(*prefab, pos, vg::Quat::identity()))
    pool.ReturnToPoolWithDelay(blood, DestructPrefabTime);
}
