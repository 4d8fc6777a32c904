#pragma once
// The hero's laser eyes: a gun whose shots leave from the eyes, with a second
// beam drawn from SecondMuzzle.
#include "combat/RangedWeapon.h"

class FireEyes : public RangedWeapon {
  VG_TYPE(FireEyes)
 public:
  vg::Ref<vg::SceneObject> SecondMuzzle;
};
