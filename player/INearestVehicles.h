#pragma once
// Vehicles near the walking hero, fed by the hero's proximity sensor. The
// hero's vehicle entry implements it and registers itself while it lives;
// with none registered no vehicle is offered.
class IDrivableVehicle;

class INearestVehicles {
 public:
  virtual ~INearestVehicles() = default;
  // The hero is on its way to a chosen vehicle.
  virtual bool IsWalkingToVehicle() = 0;
  virtual void AddObstacle(IDrivableVehicle& vehicle) = 0;
  virtual void NewNearestVehicle(IDrivableVehicle& vehicle) = 0;

  static INearestVehicles* Current() { return current_; }
  static void Register(INearestVehicles* vehicles) { current_ = vehicles; }
  static void Unregister(INearestVehicles* vehicles) {
    if (current_ == vehicles) current_ = nullptr;
  }

 private:
  inline static INearestVehicles* current_ = nullptr;
};
