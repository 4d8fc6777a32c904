#pragma once
// Marks a vehicle that is the car form of the hero's car-robot. The robot's
// transformation implements it on the vehicle's object; such a car is never
// entered through its doors.
class ICarTransformer {
 public:
  virtual ~ICarTransformer() = default;
};
