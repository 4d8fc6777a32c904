/*
 * Two enums name the melee and ranged moves, VG_ENUM pairs their values with strings, and
 * AttackState bundles one move of each kind with two flags and the weapon kinds. A default-built
 * state asks for nothing. Human::UpdateAttackState starts from such a state and then fills in what
 * the weapon in hand calls for, so values of an earlier step do not linger.
 */
#pragma once
// What a humanoid asks of its weapons this physics step (rewritten every
// step). The numbers of MeleeAttackState go to the animator unchanged; the
// gaps group the moves by weapon family.
#include <cstdint>

#include "engine/core/EnumNames.h"
#include "engine/core/TypeRegistry.h"

// None asks for no melee move, while Idle is what UpdateAttackState reports for a melee weapon on
// cooldown. Both are negative, so real moves start at 0.
enum class MeleeAttackState : int32_t {
  None = -2,
  Idle = -1,
  PunchLeft1 = 0,
  PunchLeft2 = 1,
  PunchLeft3 = 2,
  PunchRight1 = 3,
  PunchRight2 = 4,
  PunchRight3 = 5,
  PunchRight4 = 6,
  StabRight1 = 20,
  StabRight2 = 21,
  StabRight3 = 22,
  DoubleArmHit1 = 30,
  DoubleArmHit2 = 31,
  DoubleArmHit3 = 32,
  BattleAxeHit1 = 40,
  BattleAxeHit2 = 41,
  LowKickLeft1 = 100,
  LowKickRight1 = 101,
  HighKickLeft1 = 102,
  HighKickRight1 = 103,
  HighKickRight2 = 104,
  HighKick360Right1 = 105,
  GroundSmash = 125,
};

// None is -1 here but -2 in MeleeAttackState, so raw numbers of the two enums must not be mixed.
// Only Shoot makes UpdateAttackState set CanAttack for a ranged weapon.
enum class RangedAttackState : int32_t {
  None = -1,
  Idle = 0,
  Shoot = 1,
  Recharge = 2,
  ShootInFriendly = 3
};

// The pairs are kept by hand, so a new enumerator needs its own entry here to have a name.
VG_ENUM(MeleeAttackState, {"None", MeleeAttackState::None}, {"Idle", MeleeAttackState::Idle},
        {"PunchLeft1", MeleeAttackState::PunchLeft1}, {"PunchLeft2", MeleeAttackState::PunchLeft2},
        {"PunchLeft3", MeleeAttackState::PunchLeft3},
        {"PunchRight1", MeleeAttackState::PunchRight1},
        {"PunchRight2", MeleeAttackState::PunchRight2},
        {"PunchRight3", MeleeAttackState::PunchRight3},
        {"PunchRight4", MeleeAttackState::PunchRight4},
        {"StabRight1", MeleeAttackState::StabRight1}, {"StabRight2", MeleeAttackState::StabRight2},
        {"StabRight3", MeleeAttackState::StabRight3},
        {"DoubleArmHit1", MeleeAttackState::DoubleArmHit1},
        {"DoubleArmHit2", MeleeAttackState::DoubleArmHit2},
        {"DoubleArmHit3", MeleeAttackState::DoubleArmHit3},
        {"BattleAxeHit1", MeleeAttackState::BattleAxeHit1},
        {"BattleAxeHit2", MeleeAttackState::BattleAxeHit2},
        {"LowKickLeft1", MeleeAttackState::LowKickLeft1},
        {"LowKickRight1", MeleeAttackState::LowKickRight1},
        {"HighKickLeft1", MeleeAttackState::HighKickLeft1},
        {"HighKickRight1", MeleeAttackState::HighKickRight1},
        {"HighKickRight2", MeleeAttackState::HighKickRight2},
        {"HighKick360Right1", MeleeAttackState::HighKick360Right1},
        {"GroundSmash", MeleeAttackState::GroundSmash})
VG_ENUM(RangedAttackState, {"None", RangedAttackState::None}, {"Idle", RangedAttackState::Idle},
        {"Shoot", RangedAttackState::Shoot}, {"Recharge", RangedAttackState::Recharge},
        {"ShootInFriendly", RangedAttackState::ShootInFriendly})

namespace vg {
template <class T>
class TypeBuilder;
}

// The weapon kinds are the weapons code's enum values, kept here as numbers.
struct AttackState {
  // Two fields below share their names with the enums, hence the leading :: on the types.
  VG_TYPE(AttackState)
 public:
  ::MeleeAttackState MeleeAttackState = ::MeleeAttackState::None;
  ::RangedAttackState RangedAttackState = ::RangedAttackState::None;
  // Also true during a melee cooldown, when CanAttack stays false.
  bool Aim = false;
  bool CanAttack = false;
  int RangedWeaponType = -1;  // -1: no ranged weapon in hand
  int MeleeWeaponType = 0;    // 0: hand
};
