#pragma once
// Base of everything that can be hurt: the hero, NPC statuses and their body
// parts, ragdolls, seated drivers, vehicles. OnHit is the one way damage of
// any kind arrives.
#include "engine/core/Component.h"
#include "engine/core/Event.h"
#include "engine/math/Vec3.h"
#include "player/CharacterStat.h"
#include "player/DamageType.h"
#include "player/Defence.h"
#include "player/Faction.h"
#include "player/HitEffectType.h"

namespace vg {
class Collider;
}

class HitEntity : public vg::Component {
  VG_TYPE(HitEntity)
 public:
  using HealthChagedEvent = vg::Event<HitEntity* /*disturber*/>;
  using AliveStateChagedEvent = vg::Event<>;
  using ApplyDamage = vg::Event<float /*damage*/, HitEntity* /*owner*/>;

  Game::Factions::Faction Faction = Game::Factions::Faction::NoneFaction;
  vg::Ref<vg::Collider> MainCollider;  // what hits are aimed at
  HitEffectType HitEffect = HitEffectType::Blood;
  bool Immortal = false;  // hits are recorded but never lower health
  vg::Vec3 LastHitVector = vg::Vec3::zero();
  float LastDamage = 0.0f;  // after defence
  vg::Ref<HitEntity> LastHitOwner;
  DamageType LastDamageType = DamageType::Instant;
  bool IsInWater = false;  // kept up to date by subclasses
  CharacterStat Health{"Health", 100.0f, 0.0f};
  bool Dead = false;
  // A value of the shop's weapon name list: None -1, Ability -10, SuperKick -11;
  // set by super powers on the victims they hit.
  int KilledByAbillity = -1;
  ::Defence Defence;
  float ExperienceForAKill = 100.0f;
  vg::Vec3 NpcShootVectorOffset = vg::Vec3::zero();  // local; see NPCShootVectorOffset()
  bool IsDebug = false;

  HealthChagedEvent OnHitEvent;     // after health is lowered
  AliveStateChagedEvent DiedEvent;  // once, on death
  AliveStateChagedEvent ResurrectedEvent;
  ApplyDamage DamageEvent;  // after each damaging hit

  void awake() override;

  virtual void Initialization(bool setUpHealth = true);
  virtual void Drowning(float waterHeight, float drowningDamageCounter) {}
  virtual void Resurrect();
  virtual void Die();
  virtual void Die(HitEntity* lastHitOwner);
  // defenceReduction is the attacker's armour piercing, taken off the victim's multiplier.
  virtual void OnHit(DamageType damageType, HitEntity* owner, float damage, vg::Vec3 hitPos,
                     vg::Vec3 hitVector, float defenceReduction);
  virtual void SpecifficEffect(vg::Vec3 hitPos);
  // Heals when alive and hurt; always answers false.
  virtual bool OnHealthPickUp(float hp);
  virtual void OnDieEventCaller();
  virtual void OnDie();

  bool DeadByDamage(float damage) const { return damage >= Health.Current; }
  bool IsDead() const { return Dead; }
  // The aim point's offset in world axes.
  vg::Vec3 NPCShootVectorOffset() const;
  void SetNPCShootVectorOffset(vg::Vec3 localOffset) { NpcShootVectorOffset = localOffset; }
};
