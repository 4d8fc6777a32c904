#pragma once
// The pause between two shots of the weapon in hand. The weapon controller
// implements it beside IWeaponController; without it the shooting states play
// at their own speed.
class IWeaponAttackDelay {
 public:
  virtual ~IWeaponAttackDelay() = default;
  virtual float CurrentAttackDelay() const = 0;  // seconds, > 0
};
