#pragma once
// The body of a person: a BaseNPC whose combat brain can smash the ground.
#include "npc/BaseNPC.h"

class HumanoidNPC : public BaseNPC {
  VG_TYPE(HumanoidNPC)
 public:
  // The combat brain's ground smash, sparing this body.
  void Smash();
};
