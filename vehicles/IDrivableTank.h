#pragma once
// Marks a tracked vehicle (the tank). Its body implements it; an autopilot
// turns such a vehicle on the spot and never lets its crew out.
class IDrivableTank {
 public:
  virtual ~IDrivableTank() = default;
};
