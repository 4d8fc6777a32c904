#include "controls_camera/Yes.h"

#include <cmath>

#include "controls_camera/Interpolation.h"
#include "engine/core/Reflect.h"

namespace Game::Character::CameraEffects {

void Yes::describe(vg::TypeBuilder<Yes>& b) {
  b.inherit<CameraEffect>();
  b.field("Angle", &Yes::Angle).field("Speed", &Yes::Speed);
}
VG_REGISTER(Yes, "Game.Character.CameraEffects.Yes")

void Yes::OnPlay() {
  if (camera) heldPosition = camera->transform().position();
  lastAngle = 0.0f;
}

void Yes::OnUpdate() {
  if (!camera) return;
  vg::Transform& t = camera->transform();
  const float s = FadeAmplitude(Angle);
  // Fading out hands the position back to where the mode puts it this frame.
  if (fadeState == FadeState::FadeOut)
    t.setPosition(Utils::Interpolation::LerpS2(heldPosition, t.position(), fadeOutNormalized));
  else
    t.setPosition(heldPosition);
  const float angle = std::sin(timeout * Speed) * s;
  vg::Vec3 euler = t.eulerAngles();
  euler.x += angle - lastAngle;  // world pitch
  t.setEulerAngles(euler);
  lastAngle = angle;
}

}  // namespace Game::Character::CameraEffects
