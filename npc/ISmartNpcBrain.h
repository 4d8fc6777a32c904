#pragma once
// What bodies, sensors and alarms ask of the combat brain. The smart humanoid
// controller implements it; until it exists a body has no brain that fights,
// alarms leave it in its quiet brain and its target sensor adds nobody.
namespace vg {
class SceneObject;
}
class HitEntity;

class ISmartNpcBrain {
 public:
  virtual ~ISmartNpcBrain() = default;
  // Someone who hurt or alarmed this NPC: fought whether seen or not.
  virtual void AddPersonalTarget(HitEntity& target) = 0;
  // Starts the countdown back to the quiet brain once nothing is left to fight.
  virtual void InitBackToDummyLogic() = 0;
  virtual void AddTarget(HitEntity& target, bool personal) = 0;
  virtual void RemoveTarget(HitEntity& target, bool personal) = 0;
  virtual bool VehiclesAsTargets() const = 0;
  // A spawned guard or maniac attacks anyone not a friend on sight, for this life only.
  virtual void SetManiac(bool) {}
  // The ground smash of the brain's animation controller.
  virtual void Smash(HitEntity& owner, vg::SceneObject& ignored) = 0;
};
