#pragma once
// What the humanoid bodies tell the registry of combatants besides life and
// death: alarms raised by a hit, and the hero's own registration. The entity
// registry implements it and registers itself while it lives; with none
// registered nobody is alarmed and the hero is not registered.
#include "core/RegisteredService.h"
#include "engine/math/Vec3.h"

class HitEntity;

class ICombatantRegistry : public RegisteredService<ICombatantRegistry> {
 public:
  virtual ~ICombatantRegistry() = default;
  // Bystanders within radius of position react to disturber hurting victim;
  // victim is none for a swing or a shot that hit nobody.
  virtual void OverallAlarm(HitEntity& disturber, HitEntity* victim, vg::Vec3 position,
                            float radius, bool melee) = 0;
  virtual void RegisterPlayer(HitEntity& player) = 0;
  // Every enemy of the hero within radius goes back to its pool (the hero's death).
  virtual void ReturnToPoolAllEnemiesAroundPoint(vg::Vec3 point, float radius) {}
};
