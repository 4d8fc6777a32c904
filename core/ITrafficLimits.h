#pragma once
// Whoever follows the traffic caps (the traffic manager, the traffic
// slider): told each time the quality settings apply a count.
class ITrafficLimits {
 public:
  virtual ~ITrafficLimits() = default;
  virtual void SetMaxCountVehicles(int count) = 0;
  virtual void SetMaxCountPedestrians(int count) = 0;
};
