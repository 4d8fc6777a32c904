#pragma once
// Base of the NPC brains. A brain is a pooled template: the body takes it from
// the pool, parents it under itself and initialises it; switching behaviour
// returns it and takes another.
#include <string>

#include "engine/core/Component.h"
#include "engine/core/Object.h"

class BaseNPC;

class BaseControllerNPC : public vg::Component {
  VG_TYPE(BaseControllerNPC)
 public:
  // The state machine this brain drives the body's animator with; empty keeps the body's own.
  std::string AnimatorWithController;

  vg::Ref<BaseNPC> CurrentControlledNpc;
  bool IsInited = false;

  virtual void Init(BaseNPC& controlledNPC);
  virtual void DeInit();
};
