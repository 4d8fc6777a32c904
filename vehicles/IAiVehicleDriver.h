#pragma once
// An AI at the wheel of a car (the lane driver, the police autopilot), as the
// seated figure sees it. Those drivers implement it on their pooled object under
// the car; a car without one is driven by nobody.
class IAiVehicleDriver {
 public:
  virtual ~IAiVehicleDriver() = default;
  // The figure at the wheel died in its seat (the autopilot's crew steps out).
  virtual void OnSeatedDriverDied() {}
  // The figure left the seat or died: the lane driver goes back to its pool.
  virtual void OnSeatedDriverGone() = 0;
  // The hero took the car to drive it himself.
  virtual void OnVehicleTaken() {}
};
