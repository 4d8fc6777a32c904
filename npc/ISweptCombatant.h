#pragma once
// A registered combatant that is not an NPC yet leaves with the area sweep:
// a vehicle status answers the vehicle. Vehicle statuses implement it; until
// then only NPCs and ragdolls are swept.
namespace vg {
class SceneObject;
}

class ISweptCombatant {
 public:
  virtual ~ISweptCombatant() = default;
  // The object the sweep returns to the pool.
  virtual vg::SceneObject* SweptObject() = 0;
};
