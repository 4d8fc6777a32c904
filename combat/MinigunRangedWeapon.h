#pragma once
// A gun with a spinning barrel: asked to fire, it first cranks the barrel up
// and only shoots once the spin passes RotateToShooting; left alone for a
// second after the last shot it spins down again.
#include "combat/RangedWeapon.h"

class MinigunRangedWeapon : public RangedWeapon {
  VG_TYPE(MinigunRangedWeapon)
 public:
  vg::Ref<vg::SceneObject> RotatedObject;  // the barrel
  vg::Ref<vg::SceneObject> RotationAxisY;  // its up axis turns the barrel; else the barrel's x
  float RotateToShooting = 10.0f;          // spin (degrees a step) above which it fires
  float CrankingCounter = 1.0f;            // spin gained or lost a second

  float currentRotateSpeed = 0.0f;

  void fixedUpdate() override;
  void DeInit() override;
  RangedAttackState GetRangedAttackState() override;
};
