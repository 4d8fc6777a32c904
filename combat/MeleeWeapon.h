#pragma once
// A weapon that strikes through its damage triggers: the holder asks for the
// next blow, puts it into the animator, and the animation opens the blow's
// damage window (on at a fifth of its length, off at its end).
#include <cstdint>
#include <vector>

#include "combat/Weapon.h"
#include "engine/core/EnumNames.h"
#include "engine/core/Routine.h"
#include "player/AttackState.h"

class MeleeDamageTrigger;
class Player;

class MeleeWeapon : public Weapon {
  VG_TYPE(MeleeWeapon)
 public:
  enum class MeleeWeaponType : int32_t { Hand = 0, Knife = 1, DoubleHand = 2, BattleAxe = 3 };

  struct MeleeAnim {
    VG_TYPE(MeleeAnim)
   public:
    MeleeAttackState AnimationState = MeleeAttackState::None;
    vg::Ref<MeleeDamageTrigger> DamageTrigger;
    float AnimationLength = 0.0f;  // seconds at attack speed 1
  };

  static constexpr float MeleeAlarmRange = 5.0f;  // metres around the weapon

  MeleeWeaponType MeleeType = MeleeWeaponType::Hand;
  std::vector<MeleeAnim> MeleeAnimations;  // entries without a trigger or length are dropped

  // A melee weapon is one from the start, before its start call has run (a
  // holstered one still counts as melee for its holder's damage rules).
  MeleeWeapon() { Archetype = WeaponArchetype::Melee; }

  void start() override;
  void Init() override;
  void Attack(HitEntity*) override {}
  void Attack(HitEntity*, vg::Vec3) override {}
  void Attack(HitEntity*, HitEntity*) override {}

  // Idle during the cooldown, None without blows, else a random blow.
  MeleeAttackState GetMeleeAttackState();
  // Opens the damage window of every blow of that state (from the animation).
  void MeleeAttack(int attackState);
  // A faster hero stat shortens the delay and the blows; a slower one is ignored.
  void UpdateStats(Player* player);
  void UpdateDelay(float attackSpeed);
  void SetDamage(float damage);
  void HitAlarm();

  int LastAnimation() const { return animationRandom; }
  float AppliedAttackSpeed() const { return meleeWeaponPlayerAttackSpeed; }

 private:
  void InitUpgrades();
  vg::Routine SwitchTrigger(vg::Ref<MeleeDamageTrigger> trigger, float delay, bool on);

  int animationRandom = -1;
  float meleeWeaponPlayerAttackSpeed = 1.0f;
  float baseDelay = 1.0f;
  std::vector<float> animationsLength;
  vg::Ref<Player> player;
};

VG_ENUM(MeleeWeapon::MeleeWeaponType, {"Hand", MeleeWeapon::MeleeWeaponType::Hand},
        {"Knife", MeleeWeapon::MeleeWeaponType::Knife},
        {"DoubleHand", MeleeWeapon::MeleeWeaponType::DoubleHand},
        {"BattleAxe", MeleeWeapon::MeleeWeaponType::BattleAxe})
