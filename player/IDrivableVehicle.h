#pragma once
// Marks the body of an enterable vehicle for the hero's proximity sensor; the
// drivable vehicle implements it and its users cast back to it.
class IDrivableVehicle {
 public:
  virtual ~IDrivableVehicle() = default;
};
