#pragma once
// The entity registry's list of ragdolls that are still alive (it sweeps them
// and hands them to explosions). The entity registry implements it and
// registers itself while it lives; until then ragdolls go unlisted.
#include "core/RegisteredService.h"

class RagdollStatus;

class ILivingRagdollRegistry : public RegisteredService<ILivingRagdollRegistry> {
 public:
  virtual ~ILivingRagdollRegistry() = default;
  virtual void AddLivingRagdoll(RagdollStatus& ragdoll) = 0;
  virtual void RemoveLivingRagdoll(RagdollStatus& ragdoll) = 0;
};
