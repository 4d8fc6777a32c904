/*
 * Runs a melee weapon's blows: picks one, times its damage window and scales the timing by the
 * hero's attack speed. start goes through InitUpgrades, which keeps the usable blows and records
 * their unscaled lengths. GetMeleeAttackState then chooses a blow's state, and MeleeAttack, called
 * with a state, schedules the opening and closing of the matching triggers. UpdateDelay works from
 * the recorded values, so successive speeds do not multiply together.
 */
#include "combat/MeleeWeapon.h"

#include <string>

#include "combat/MeleeDamageTrigger.h"
#include "economy/StatsManager.h"
#include "engine/core/Log.h"
#include "engine/core/Reflect.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Time.h"
#include "engine/math/Random.h"
#include "player/ICombatantRegistry.h"
#include "player/Player.h"

void MeleeWeapon::MeleeAnim::describe(vg::TypeBuilder<MeleeWeapon::MeleeAnim>& b) {
  b.field("AnimationState", &MeleeAnim::AnimationState)
      .field("DamageTrigger", &MeleeAnim::DamageTrigger)
      .field("AnimationLength", &MeleeAnim::AnimationLength);
}
VG_REGISTER(MeleeWeapon::MeleeAnim, "MeleeAnim")

void MeleeWeapon::describe(vg::TypeBuilder<MeleeWeapon>& b) {
  b.inherit<Weapon>();
  b.field("MeleeType", &MeleeWeapon::MeleeType)
      .field("MeleeAnimations", &MeleeWeapon::MeleeAnimations);
  b.method("HitAlarm", &MeleeWeapon::HitAlarm);
}
VG_REGISTER(MeleeWeapon, "MeleeWeapon")

void MeleeWeapon::start() {
  // Keeps a repeated call away from InitUpgrades, which would record timings already scaled as the
  // new base.
  if (started_) return;
  Weapon::start();
  Archetype = WeaponArchetype::Melee;
  player = dynamic_cast<Player*>(WeaponOwner());
  InitUpgrades();
}

void MeleeWeapon::InitUpgrades() {
  // A blow without a trigger could never hurt and one without a length would
  // open and close in the same instant: both are dropped here, once.
  std::vector<MeleeAnim> kept;
  for (size_t i = 0; i < MeleeAnimations.size(); ++i) {
    const MeleeAnim& anim = MeleeAnimations[i];
    if (!anim.DamageTrigger || anim.AnimationLength <= 0.0f) {
      vg::log::error("MeleeWeapon " + object().name() + ": blow " + std::to_string(i) +
                         (anim.DamageTrigger ? " has a length <= 0" : " has no damage trigger") +
                         "; skipped",
                     &object());
      continue;
    }
    kept.push_back(anim);
  }
  MeleeAnimations = std::move(kept);
  // Rebuilt after the filtering so that index i means the same blow in both lists, which
  // UpdateDelay relies on.
  animationsLength.clear();
  for (const MeleeAnim& anim : MeleeAnimations) animationsLength.push_back(anim.AnimationLength);
  // Has to be taken before UpdateDelay runs below, since that overwrites AttackDelay.
  baseDelay = AttackDelay;
  for (MeleeAnim& anim : MeleeAnimations) {
    anim.DamageTrigger->Init(this);
    anim.DamageTrigger->SetStatus(false);
  }
  if (Player* hero = player.get(); hero && hero->Stats()) {
    const float speed = hero->Stats()->GetPlayerStat(StatsList::MeleeWeaponAttackSpeed);
    // Without a positive stat the blows keep their unscaled timing.
    if (speed > 0.0f) {
      meleeWeaponPlayerAttackSpeed = speed;
      UpdateDelay(speed);
    }
  }
}

// Reads the owner again for the weapon and its triggers. The trigger objects are made active, but
// their colliders stay off until a blow opens them.
void MeleeWeapon::Init() {
  Weapon::Init();
  player = dynamic_cast<Player*>(WeaponOwner());
  for (MeleeAnim& anim : MeleeAnimations) {
    MeleeDamageTrigger* trigger = anim.DamageTrigger.get();
    if (!trigger) continue;
    trigger->object().setActive(true);
    trigger->Init(this);
    trigger->SetStatus(false);
  }
}

MeleeAttackState MeleeWeapon::GetMeleeAttackState() {
  // The cooldown is tested first, so Idle means wait, while None means the weapon has no blow at
  // all.
  if (IsOnCooldown()) return MeleeAttackState::Idle;
  if (MeleeAnimations.empty()) return MeleeAttackState::None;
  animationRandom = vg::Random::range(0, static_cast<int>(MeleeAnimations.size()));
  return MeleeAnimations[static_cast<size_t>(animationRandom)].AnimationState;
}

void MeleeWeapon::MeleeAttack(int attackState) {
  if (!isActiveAndEnabled()) return;
  // The loop does not stop at the first match: blows that share a state swing together, each with
  // its own window.
  for (const MeleeAnim& anim : MeleeAnimations) {
    if (static_cast<int>(anim.AnimationState) != attackState || !anim.DamageTrigger) continue;
    lastAttackTime = vg::Time::time();
    // The window opens after a fifth of the blow and closes at its end. A length of 1 s gives 0.2
    // s to 1 s; at attack speed 2 the length is 0.5 s and the window runs from 0.1 s to 0.5 s.
    startRoutine(SwitchTrigger(anim.DamageTrigger, anim.AnimationLength / 5.0f, true));
    startRoutine(SwitchTrigger(anim.DamageTrigger, anim.AnimationLength, false));
    PerformAttackEvent(this);
  }
  // The swing itself raises the alarm, hit or miss; the trigger raises it again for each victim.
  HitAlarm();
}

vg::Routine MeleeWeapon::SwitchTrigger(vg::Ref<MeleeDamageTrigger> trigger, float delay, bool on) {
  co_await vg::wait::seconds(delay);
  // The trigger may be gone by the time the wait ends, so it is tested here and not before.
  if (trigger) trigger->SetStatus(on);
}

void MeleeWeapon::UpdateStats(Player* hero) {
  if (!hero || !hero->Stats()) return;
  const float speed = hero->Stats()->GetPlayerStat(StatsList::MeleeWeaponAttackSpeed);
  // Only a higher speed than the one in use is applied; an equal or lower stat changes nothing.
  if (speed <= meleeWeaponPlayerAttackSpeed) return;
  meleeWeaponPlayerAttackSpeed = speed;
  UpdateDelay(speed);
}

void MeleeWeapon::UpdateDelay(float attackSpeed) {
  if (attackSpeed <= 0.0f) {
    vg::log::warning("MeleeWeapon " + object().name() + ": attack speed " +
                         std::to_string(attackSpeed) + " is not above 0; kept",
                     &object());
    return;
  }
  // With a base delay of 1.2 s, speed 1.5 gives 0.8 s, and a later speed of 2 gives 0.6 s, not 0.4
  // s.
  AttackDelay = baseDelay / attackSpeed;
  for (size_t i = 0; i < MeleeAnimations.size() && i < animationsLength.size(); ++i)
    MeleeAnimations[i].AnimationLength = animationsLength[i] / attackSpeed;
}

void MeleeWeapon::SetDamage(float damage) {
  Damage = damage;
  // The triggers hold their own copy of the damage from Init, so a new value has to be handed on
  // to them.
  for (MeleeAnim& anim : MeleeAnimations)
    if (anim.DamageTrigger) anim.DamageTrigger->Damage = damage;
}

// player is cached by start and Init, so it is compared with the present owner; a weapon that has
// since changed hands raises no alarm in the old holder's name.
void MeleeWeapon::HitAlarm() {
  // Only the hero's blows alarm the bystanders around the weapon.
  if (!player || player.get() != WeaponOwner()) return;
  if (ICombatantRegistry* registry = ICombatantRegistry::Current())
    registry->OverallAlarm(*player, nullptr, transform().position(), MeleeAlarmRange, true);
}
