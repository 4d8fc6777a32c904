#pragma once
// What a HitEntity tells the registry of combatants: it is alive (again), or
// it died (kills, experience, kill events). The entity registry implements it
// and registers itself while it lives; with none registered nothing is told.
#include "core/RegisteredService.h"

class HitEntity;

class IEntityRegistry : public RegisteredService<IEntityRegistry> {
 public:
  virtual ~IEntityRegistry() = default;
  virtual void Register(HitEntity& entity) = 0;
  virtual void OnDeath(HitEntity& entity) = 0;
  using RegisteredService::Register;  // the static one, beside the virtual above
};
