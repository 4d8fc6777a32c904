#pragma once
// What the third-person camera needs from the aiming service: whether
// auto-aim is on, the current target and the aim point's local offset. The
// aiming service implements it; without one the camera never pulls.
#include "engine/core/SceneObject.h"
#include "engine/math/Vec3.h"

namespace Game::Character::Modes {

class IAutoAim {
 public:
  virtual ~IAutoAim() = default;
  virtual bool UseAutoAim() const = 0;
  virtual vg::SceneObject* AutoAimTarget() const = 0;  // null when none
  virtual vg::Vec3 TargetLocalOffset() const = 0;
};

}  // namespace Game::Character::Modes
