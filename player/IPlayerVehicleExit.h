#pragma once
// Leaving a vehicle at once, for a hero model swap. The vehicle interaction
// (PlayerInteractionsManager) implements it next to IPlayerInteractions and
// is reached through that registration; until it exists the hero never sits
// in a vehicle and there is nothing to leave.
class IPlayerVehicleExit {
 public:
  virtual ~IPlayerVehicleExit() = default;
  // withAnimation false: the hero is placed beside the vehicle this frame.
  virtual void InstantExitVehicle(bool withAnimation) = 0;
};
