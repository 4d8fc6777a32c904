#pragma once
// Base of every weapon held by a fighter (the hero, an NPC, a vehicle gun). A
// weapon decides whether an attack may happen now and performs it; it never
// applies damage itself: it raises InflictDamageEvent and its holder turns that
// into the victim's OnHit.
#include <limits>
#include <string>
#include <vector>

#include "combat/WeaponEnums.h"
#include "engine/audio/AudioClip.h"
#include "engine/core/Component.h"
#include "engine/core/Event.h"
#include "engine/core/Object.h"
#include "engine/math/Vec2.h"
#include "engine/math/Vec3.h"
#include "player/DamageType.h"

namespace vg {
class AudioSource;
class SceneObject;
}  // namespace vg
class HitEntity;

class Weapon : public vg::Component {
  VG_TYPE(Weapon)
 public:
  using AttackEvent = vg::Event<Weapon*>;
  using DamageEvent =
      vg::Event<Weapon* /*weapon*/, HitEntity* /*owner*/, HitEntity* /*victim*/,
                vg::Vec3 /*hitPos*/, vg::Vec3 /*hitVector*/, float /*defenceReduction*/>;

  bool DebugLog = false;
  WeaponArchetype Archetype = WeaponArchetype::Ranged;
  WeaponTypes Type = WeaponTypes::None;
  AmmoTypes AmmoType = AmmoTypes::None;
  int WeaponNameInList = -1;  // the shop's weapon name list
  std::string Name;
  float AttackDistance = 0.0f;  // metres; <= 0: 1 for melee, the camera's far clip otherwise
  float Damage = 0.0f;          // <= 0: 1
  DamageType WeaponDamageType = DamageType::Bullet;
  float DefenceIgnorence = 0.0f;  // defence reduction passed with every hit
  float AttackDelay = 0.0f;       // seconds between attacks; <= 0: 1
  std::string SoundAttack;        // audio clips by name; empty: silent
  std::string SoundHit;
  std::string image;  // the slot icon
  bool Unique = false;
  std::vector<vg::Ref<vg::SceneObject>> WeaponObjects;  // the visible parts; empty: this object
  vg::Vec2 AimOffset = vg::Vec2::zero();

  float lastAttackTime = -std::numeric_limits<float>::infinity();  // game time
  AttackEvent PerformAttackEvent;
  DamageEvent InflictDamageEvent;

  void start() override;

  // When the holder takes it out: the owner is the nearest HitEntity upwards.
  virtual void Init();
  // When the holder puts it away.
  virtual void DeInit() {}
  virtual void Attack(HitEntity* owner) = 0;
  virtual void Attack(HitEntity* owner, vg::Vec3 direction) = 0;
  virtual void Attack(HitEntity* owner, HitEntity* victim) = 0;

  bool IsOnCooldown() const;
  HitEntity* WeaponOwner() const { return weaponOwner_.get(); }
  void SetWeaponOwner(HitEntity* owner);
  void PlayAttackSound(vg::AudioSource* audioSource);
  void PlaySound(vg::AudioSource* audioSource, const vg::AudioClipPtr& clip);
  void PlayHitSound(vg::Vec3 position);

 protected:
  vg::Ref<HitEntity> weaponOwner_;
  vg::AudioClipPtr attackClip_;
  vg::AudioClipPtr hitClip_;
  bool started_ = false;
};
