#pragma once
// Base of the one-shot effects taken from the pool (explosions): Init when
// set off, DeInit when put back. Both do nothing here.
#include "engine/core/Component.h"

class Effect : public vg::Component {
  VG_TYPE(Effect)
 public:
  virtual void Init() {}
  virtual void DeInit() {}
};
