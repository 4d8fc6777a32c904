/*
 * Binds the fields of AttackState to string names and registers the type under its own name, so
 * reflection code can reach them by name.
 */
#include "player/AttackState.h"

#include "engine/core/Reflect.h"

void AttackState::describe(vg::TypeBuilder<AttackState>& b) {
  b.field("MeleeAttackState", &AttackState::MeleeAttackState)
      .field("RangedAttackState", &AttackState::RangedAttackState)
      .field("Aim", &AttackState::Aim)
      .field("CanAttack", &AttackState::CanAttack)
      .field("RangedWeaponType", &AttackState::RangedWeaponType)
      .field("MeleeWeaponType", &AttackState::MeleeWeaponType);
}
VG_REGISTER(AttackState, "AttackState")
