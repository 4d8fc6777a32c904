#pragma once
// Whether the hero flies; found among the sensor's parents. The hero's
// flight implements it; without one the hero counts as not flying.
class IFlyingState {
 public:
  virtual ~IFlyingState() = default;
  virtual bool IsFlying() const = 0;
};
