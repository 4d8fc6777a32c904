#pragma once
// The laser eyes' beams: the beam of a LaserTracer from the gun's muzzle and a
// second one from its SecondMuzzle, with the same lifetime and pool return.
#include "combat/LaserTracer.h"

class FireEyesTracer : public LaserTracer {
  VG_TYPE(FireEyesTracer)
 public:
  vg::Ref<vg::LineRenderer> secondLaser;

  void onDisable() override;
  void update() override;
  void ShootLaser() override;
};
