#pragma once
// Where the garage hands over the vehicle the hero picked. The garage's
// sensor implements it and registers itself while it lives; the garage
// (with the shop) is its caller.
#include "core/RegisteredService.h"
#include "engine/core/TemplateRef.h"

class IGarageSpawnPlace : public RegisteredService<IGarageSpawnPlace> {
 public:
  virtual ~IGarageSpawnPlace() = default;
  // Spawns the vehicle as soon as the garage is free.
  virtual void SpawnNewVehicle(const vg::TemplateRef& vehicle) = 0;
};
