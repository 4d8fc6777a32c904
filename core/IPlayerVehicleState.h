#pragma once
// Whether the hero sits in a vehicle. The hero's vehicle entry component
// implements it; until it exists in a scene the hero is on foot.
class IPlayerVehicleState {
 public:
  virtual ~IPlayerVehicleState() = default;
  virtual bool IsPlayerInVehicle() const = 0;
};
