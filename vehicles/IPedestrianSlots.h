#pragma once
// The pedestrian count kept by the traffic spawner: a person stepping out of a
// car takes a slot until its body goes back to the pool. The traffic manager
// implements it and registers itself while it lives; with none registered the
// people from cars are not counted.
#include "core/RegisteredService.h"

class BaseNPC;

class IPedestrianSlots : public RegisteredService<IPedestrianSlots> {
 public:
  virtual ~IPedestrianSlots() = default;
  virtual void TakePedestrianSlot(BaseNPC& npc) = 0;
  virtual void FreePedestrianSlot(BaseNPC& npc) = 0;
};
