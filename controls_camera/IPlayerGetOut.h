#pragma once
// Whether the hero may leave the vehicle now. The hero's vehicle entry
// component implements it; until one exists the bicycle's get-out button stays hidden.
class IPlayerGetOut {
 public:
  virtual ~IPlayerGetOut() = default;
  virtual bool IsPossibleGetOut() const = 0;
};
