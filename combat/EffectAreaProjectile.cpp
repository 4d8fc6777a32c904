/*
 * Ends a ballistic flight by exploding and leaving an effect area where the shell stands. A
 * contact hurts what was touched and then runs onHit, which sets off the blast, takes an area from
 * the pool and activates it for the shell's owner. onHit finishes through DeInit, which books the
 * area's delayed return and then hands back the shell, so the area references are held only
 * between those two steps.
 */
#include "combat/EffectAreaProjectile.h"

#include <algorithm>
#include <string>

#include "combat/EffectArea.h"
#include "combat/Explosion.h"
#include "core/PoolManager.h"
#include "engine/core/Log.h"
#include "engine/core/Reflect.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Transform.h"
#include "engine/physics/Collision.h"
#include "player/HitEntity.h"

void EffectAreaProjectile::describe(vg::TypeBuilder<EffectAreaProjectile>& b) {
  b.inherit<BallisticProjectile>();
  b.field("AreaEffectPrefab", &EffectAreaProjectile::AreaEffectPrefab)
      .field("ReturnToPoolDelay", &EffectAreaProjectile::ReturnToPoolDelay);
}
VG_REGISTER(EffectAreaProjectile, "EffectAreaProjectile")

void EffectAreaProjectile::OnContact(const vg::Collision& collision) {
  if (HitEntity* touched = Touched(collision))
    HitTouched(*touched, collision, flightDamageType, flightDefenceIgnorance);
  onHit();
}

void EffectAreaProjectile::onHit() {
  if (!inFlight) return;
  HitEntity* owner = currentOwner.get();
  // The template's force, no stat multipliers.
  if (Explosion* blast = TakeExplosion()) blast->Init(owner, flightExplosionDamage, ExplosionRange);
  // Forget the area of an earlier landing: if none is obtained below, DeInit must find nothing to
  // return.
  effectArea.reset();
  effectAreaScript.reset();
  vg::SceneObject* prefab = AreaEffectPrefab.get();
  // With a template but no pool manager neither branch runs, and the shell lands without an area
  // or a message.
  if (prefab && PoolManager::Exists()) {
    PoolManager& pool = PoolManager::Instance();
    vg::SceneObject* area = pool.GetFromPool(*prefab, transform().position(), vg::Quat::identity());
    auto* script = area ? area->getComponent<EffectArea>() : nullptr;
    if (area && !script) {
      vg::log::error(std::string("EffectAreaProjectile ") + TemplateName() + ": template \"" +
                         AreaEffectPrefab.name + "\" has no EffectArea",
                     &object());
      // The references stay empty here, so DeInit does not return this instance a second time.
      pool.ReturnToPool(area);
    } else if (script) {
      effectArea = area;
      effectAreaScript = script;
      script->Activate(owner);
    }
  } else if (!prefab) {
    vg::log::error(std::string("EffectAreaProjectile ") + TemplateName() + ": area template \"" +
                       AreaEffectPrefab.name + "\" not found",
                   &object());
  }
  DeInit();
}

void EffectAreaProjectile::DeInit() {
  EndFlight();
  // The area outlives the shell: a delay of 5 and an effect of 10 seconds bring it back after 15,
  // and a negative duration counts as 0. This has to come before the references are reset.
  if (EffectArea* area = effectAreaScript.get(); area && PoolManager::Exists())
    PoolManager::Instance().ReturnToPoolWithDelay(
        effectArea.get(), ReturnToPoolDelay + std::max(0.0f, area->EffectDuration));
  effectArea.reset();
  effectAreaScript.reset();
  ReturnToPool();
}
