#pragma once
// The damageable seat of whoever drives: shots through the windows land here.
// The hero's seat passes every hit on to the hero unchanged (his death inside
// then runs through the vehicle interaction); a seated figure's seat takes the
// hit itself. Seated NPC figures are not built yet: a figure's seat only
// keeps its own health.
#include "player/HitEntity.h"

class Player;

namespace Game::Enemy {

class DriverStatus : public HitEntity {
  VG_TYPE(DriverStatus)
 public:
  // Run-time.
  vg::Ref<vg::SceneObject> driver;
  vg::Ref<Player> playerScript;
  bool IsPlayer = false;
  bool InArmoredVehicle = false;

  // Takes the health, defence and faction of its driver (the hero, or a figure).
  void Init(vg::SceneObject* driverObject, bool vulnerable);

  void OnHit(DamageType damageType, HitEntity* owner, float damage, vg::Vec3 hitPos,
             vg::Vec3 hitVector, float defenceReduction) override;
  void OnDie() override;
};

}  // namespace Game::Enemy
