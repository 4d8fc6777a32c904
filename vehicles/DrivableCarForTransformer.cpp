/*
 * Hurts the hero in the seat on each physics step while the car is below the world, then runs the
 * ordinary car step. Other drivers are not hurt here.
 */
#include "vehicles/DrivableCarForTransformer.h"

#include "engine/core/Reflect.h"
#include "engine/core/Time.h"
#include "player/HitEntity.h"
#include "player/IPlayerInteractions.h"

namespace Game::Vehicle {

void DrivableCarForTransformer::describe(vg::TypeBuilder<DrivableCarForTransformer>& b) {
  b.inherit<DrivableCar>();
}
VG_REGISTER(DrivableCarForTransformer, "DrivableCarForTransformer")

void DrivableCarForTransformer::fixedUpdate() {
  HitEntity* seat = CurrentDriver.get();
  IPlayerInteractions* hero = IPlayerInteractions::Current();
  if (seat && hero && hero->DriverStatus() == seat) {
    const float middle = transform().position().y + ModelMaxHeight() * 0.5f;
    // With a model height of 2, the car at y = -15.2 has its middle at -14.2, below -14; a 0.02 s
    // step then costs 0.2 health points of damage.
    if (middle < OutOfWorldHeight)
      seat->OnHit(DamageType::Water, nullptr, OutOfWorldDamagePerSecond * vg::Time::deltaTime(),
                  transform().position(), vg::Vec3::zero(), 0.0f);
  }
  DrivableCar::fixedUpdate();
}

}  // namespace Game::Vehicle
