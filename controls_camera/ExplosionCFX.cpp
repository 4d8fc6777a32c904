/*
 * Shakes the camera for a blast. OnPlay restarts the spring and fixes the push direction; each
 * OnUpdate then applies a noise turn and shifts the camera along that direction by the spring's
 * displacement, scaled by SpringFactor.
 */
#include "controls_camera/ExplosionCFX.h"

#include "engine/core/Reflect.h"
#include "engine/core/Time.h"

namespace Game::Character::CameraEffects {

void ExplosionCFX::describe(vg::TypeBuilder<ExplosionCFX>& b) {
  b.inherit<CameraEffect>();
  b.field("Mass", &ExplosionCFX::Mass)
      .field("Distance", &ExplosionCFX::Distance)
      .field("Strength", &ExplosionCFX::Strength)
      .field("Damping", &ExplosionCFX::Damping)
      .field("Size", &ExplosionCFX::Size)
      .field("Speed", &ExplosionCFX::Speed);
}
VG_REGISTER(ExplosionCFX, "Game.Character.CameraEffects.ExplosionCFX")

void ExplosionCFX::OnPlay() {
  spring.Setup(Mass, Distance, Strength, Damping);
  // Fixed once per play, so later camera movement doesn't bend the push. A camera at the origin
  // and a blast at (0, 0, 10) give (0, 0, 1).
  if (camera) direction = (position - camera->transform().position()).normalized();
  lastNoise = vg::Vec3::zero();
}

void ExplosionCFX::OnUpdate() {
  if (!camera) return;
  const float d = spring.Calculate(vg::Time::deltaTime());
  ApplyNoiseRotation(Size, Speed);
  vg::Transform& t = camera->transform();
  t.setPosition(t.position() + direction * d * SpringFactor(d));
}

}  // namespace Game::Character::CameraEffects
