/*
 * Holds a ragdoll's hips near a given water height and hands the ragdoll back to the pool once it
 * is out of sight. Init stops the hips, finds the pooled object they belong to and switches the
 * component on. Each physics step then either returns that object and switches off, or applies
 * lift and limits drift and spin.
 */
#include "npc/RagdollDrowning.h"

#include <algorithm>

#include "core/PoolManager.h"
#include "engine/core/Reflect.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Time.h"
#include "engine/math/Mathf.h"
#include "engine/physics/Rigidbody.h"
#include "player/Player.h"
#include "player/PlayerManager.h"

void RagdollDrowning::describe(vg::TypeBuilder<RagdollDrowning>& b) {
  b.field("waterHight", &RagdollDrowning::waterHight)
      .field("hips", &RagdollDrowning::hips)
      .field("isInit", &RagdollDrowning::isInit);
}
VG_REGISTER(RagdollDrowning, "RagdollDrowning")

void RagdollDrowning::Init(vg::Transform& hipsBone, float hight) {
  waterHight = hight;
  hips = hipsBone.object().getComponent<vg::Rigidbody>();
  if (auto* body = hips.get()) {
    body->setVelocity(vg::Vec3::zero());
    body->setAngularVelocity(vg::Vec3::zero());
  }
  // Cleared first so that a root from an earlier use does not survive. The walk up from the hips
  // stops at the nearest object the pool has handed out; with none found, the ragdoll floats on
  // and is not returned.
  pooledRoot = nullptr;
  if (PoolManager::Exists()) {
    const PoolManager& pool = PoolManager::Instance();
    for (vg::Transform* t = &hipsBone; t; t = t->parent())
      if (pool.IsTaken(&t->object())) {
        pooledRoot = &t->object();
        break;
      }
  }
  isInit = true;
}

bool RagdollDrowning::InPlayerSight() const {
  const PlayerManager* manager = PlayerManager::Instance();
  return manager && manager->OnPlayerSignline(transform());
}

bool RagdollDrowning::IsHeroRagdoll() const {
  const PlayerManager* manager = PlayerManager::Instance();
  const Player* hero = manager ? manager->Player() : nullptr;
  return hero && hero->CurrentRagdoll() == pooledRoot.get();
}

void RagdollDrowning::fixedUpdate() {
  vg::Rigidbody* body = hips.get();
  if (!isInit || !body) return;
  // Only pooled ragdolls leave, and never the one the hero lies in.
  if (pooledRoot && !IsHeroRagdoll() && !InPlayerSight()) {
    // Switched off before the return, so later steps do not hand the same object back again.
    isInit = false;
    // The pool may have gone first (a scene ending): the ragdoll then just stops floating.
    if (PoolManager::Exists()) PoolManager::Instance().ReturnToPool(pooledRoot.get());
    return;
  }
  const vg::Vec3 at = body->position();
  // The force is signed: with the surface at 2 and the hips at 1.5 it is 1100 * 0.5 = 550 upward,
  // and above the surface it pulls down.
  body->addForce(vg::Vec3::up() * (BuoyancyForce * (waterHight - at.y)));
  vg::Vec3 v = body->velocity();
  v.x = vg::math::clamp(v.x, -MaxHorizontalSpeed, MaxHorizontalSpeed);
  v.z = vg::math::clamp(v.z, -MaxHorizontalSpeed, MaxHorizontalSpeed);
  body->setVelocity(v);
  vg::Vec3 w = body->angularVelocity();
  w.y = 0.0f;
  body->setAngularVelocity(w);
  // Closes a share of the gap on top of the force: with a delta of 0.02, a gap of 1 m shrinks by 2
  // cm.
  body->setPosition({at.x, vg::math::lerp(at.y, waterHight, vg::Time::deltaTime()), at.z});
}
