#pragma once
// What the wake-up component asks of an NPC's humanoid status when the NPC
// lies as a ragdoll. The NPC status implements it on the NPC's object; until
// it exists only the hero and plain hit entities stand behind ragdolls, and
// those ragdolls have no destroy time of their own.
class IRagdollOwnerNPC {
 public:
  virtual ~IRagdollOwnerNPC() = default;
  // Seconds a dead NPC's ragdoll stays before it goes back to the pool (0: stays).
  virtual float GetRagdollDestroyTime() const = 0;
};
