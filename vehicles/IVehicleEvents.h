#pragma once
// The hero's vehicle moments, for quests and achievements. The game-event hub implements
// it and registers itself while it lives; with none registered the events reach nobody.
#include "core/RegisteredService.h"

namespace Game::Vehicle {
class DrivableVehicle;
}

class IVehicleEvents : public RegisteredService<IVehicleEvents> {
 public:
  virtual ~IVehicleEvents() = default;
  // The hero starts driving it.
  virtual void GetIntoVehicleEvent(Game::Vehicle::DrivableVehicle& vehicle) = 0;
  // The hero left it.
  virtual void GetOutVehicleEvent(Game::Vehicle::DrivableVehicle& vehicle) = 0;
  // It sank in water.
  virtual void VehicleDrawingEvent(Game::Vehicle::DrivableVehicle& vehicle) = 0;
};
