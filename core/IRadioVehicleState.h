#pragma once
// Whether the hero sits in a vehicle whose kind has a radio. The hero's
// vehicle entry component implements it; until it exists the hero is on foot
// and the radio stays off after the timed-quest music.
class IRadioVehicleState {
 public:
  virtual ~IRadioVehicleState() = default;
  virtual bool IsPlayerInRadioVehicle() const = 0;
};
