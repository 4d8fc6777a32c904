#pragma once
// What NPC statuses tell the police side about the hero's crimes. The
// factions manager implements it and registers itself while it lives; with
// none registered the hero's attacks go unnoticed.
#include "core/RegisteredService.h"

class HitEntity;

class IPoliceAttention : public RegisteredService<IPoliceAttention> {
 public:
  virtual ~IPoliceAttention() = default;
  // The hero hit a person (counted once per victim).
  virtual void PlayerAttackHuman(HitEntity& victim) = 0;
  // The hero killed a person.
  virtual void CommitedACrime() = 0;
};
