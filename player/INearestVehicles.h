#pragma once
// Vehicles near the walking hero, fed by the hero's proximity sensor. The
// hero's vehicle entry implements it and registers itself while it lives;
// with none registered no vehicle is offered.
#include "core/RegisteredService.h"

class IDrivableVehicle;

class INearestVehicles : public RegisteredService<INearestVehicles> {
 public:
  virtual ~INearestVehicles() = default;
  // The hero is on its way to a chosen vehicle.
  virtual bool IsWalkingToVehicle() = 0;
  virtual void AddObstacle(IDrivableVehicle& vehicle) = 0;
  virtual void NewNearestVehicle(IDrivableVehicle& vehicle) = 0;
};
