/*
 * Loads a spring from the four reflected settings when the effect plays, then on each update
 * advances it by the frame time and moves the camera along world up by the result.
 */
#include "controls_camera/Stomp.h"

#include "engine/core/Reflect.h"
#include "engine/core/Time.h"

namespace Game::Character::CameraEffects {

void Stomp::describe(vg::TypeBuilder<Stomp>& b) {
  b.inherit<CameraEffect>();
  b.field("Mass", &Stomp::Mass)
      .field("Distance", &Stomp::Distance)
      .field("Strength", &Stomp::Strength)
      .field("Damping", &Stomp::Damping);
}
VG_REGISTER(Stomp, "Game.Character.CameraEffects.Stomp")

void Stomp::OnPlay() { spring.Setup(Mass, Distance, Strength, Damping); }

void Stomp::OnUpdate() {
  if (!camera) return;
  const float d = spring.Calculate(vg::Time::deltaTime());
  vg::Transform& t = camera->transform();
  // The shift is added to the camera's current position and never taken back here.
  t.setPosition(t.position() + vg::Vec3::up() * d * SpringFactor(d));
}

}  // namespace Game::Character::CameraEffects
