#pragma once
// The transformation of a car-robot NPC, as the car that carried it sees it.
// The robot's transformation component implements it on the robot; a robot
// template without one is refused by the car that would release it.
class HitEntity;
namespace Game::Vehicle {
class DrivableVehicle;
}

class IRobotTransformer {
 public:
  virtual ~IRobotTransformer() = default;
  // Puts the robot in its car form (before it rises out of the car).
  virtual void SetCarForm() = 0;
  // The robot rises out of car and goes for target.
  virtual void Transform(Game::Vehicle::DrivableVehicle& car, HitEntity* target) = 0;
  // Undoes what the transformation set up (the robot goes back to its pool).
  virtual void DeInitTransformer() = 0;
};
