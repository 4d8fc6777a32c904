#pragma once
// The hero's weapon holder as the fire area sees it. The weapon controller
// implements it; until one exists in the scene, holding fire attacks nothing.
class IWeaponAttack {
 public:
  virtual ~IWeaponAttack() = default;
  virtual void AttackWithWeapon() = 0;
};
