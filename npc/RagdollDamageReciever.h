#pragma once
// The damageable part of one ragdoll bone: hits and hard contacts on the bone
// go to the ragdoll's status, scaled by the bone's multiplier (head shots
// count five times), and knock the whole ragdoll along the hit.
#include "engine/core/Object.h"
#include "engine/math/Vec3.h"
#include "player/HitEntity.h"

namespace vg {
class Rigidbody;
class SceneObject;
}  // namespace vg
class RagdollStatus;

class RagdollDamageReciever : public HitEntity {
  VG_TYPE(RagdollDamageReciever)
 public:
  vg::Ref<RagdollStatus> RdStatus;
  float DamageMultiplier = 1.0f;
  vg::Ref<vg::SceneObject> rootParent;      // the ragdoll's root; contacts within it are its own
  vg::Ref<vg::SceneObject> RecieverSensor;  // pooled sensor on the chest, when any
  vg::Ref<vg::Rigidbody> rigidBody;

  // Contacts slower than this along the normal do nothing.
  static constexpr float MinImpact = 6.0f;
  // Hit damage (at most MaxPushDamage) / AppliedForceReducer is the push, in m/s.
  static constexpr float AppliedForceReducer = 20.0f;
  static constexpr float MaxPushDamage = 15.0f;
  static constexpr float HitBonePushMultiplier = 1.5f;
  // Cars and other big bodies; the hero's ragdoll was knocked down by them already.
  static constexpr int HeroIgnoredLayer = 13;

  void onCollisionEnter(const vg::Collision& collision) override;

  void Init(RagdollStatus& status, Game::Factions::Faction faction, vg::Vec3 shootOffset,
            vg::SceneObject* root, float multiplier);
  void OnHit(DamageType damageType, HitEntity* owner, float damage, vg::Vec3 hitPos,
             vg::Vec3 hitVector, float defenceReduction) override;

  // The bone's speed.
  float Magnitude() const;

 private:
  static void LookUpLayers();
  inline static int terrainLayer = -1;
  inline static int complexStaticLayer = -1;
  inline static int simpleStaticLayer = -1;
  inline static int waterLayer = -1;
};
