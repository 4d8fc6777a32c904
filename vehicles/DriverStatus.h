#pragma once
// The damageable seat of whoever drives: shots through the windows land here.
// The hero's seat passes every hit on to the hero unchanged (his death inside
// then runs through the vehicle interaction); a seated figure's seat takes the
// hit itself, with the health, defence and faction of the person who would
// step out, and its death slumps the figure in the seat.
#include "player/HitEntity.h"

class Player;
namespace Game::Vehicle {
class DummyDriver;
}

namespace Game::Enemy {

class DriverStatus : public HitEntity {
  VG_TYPE(DriverStatus)
 public:
  // Run-time.
  vg::Ref<vg::SceneObject> driver;
  vg::Ref<Game::Vehicle::DummyDriver> dummyDriver;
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
