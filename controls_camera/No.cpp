#include "controls_camera/No.h"

#include <cmath>

#include "controls_camera/Interpolation.h"
#include "engine/core/Reflect.h"

namespace Game::Character::CameraEffects {

void No::describe(vg::TypeBuilder<No>& b) {
  b.inherit<CameraEffect>();
  b.field("Angle", &No::Angle).field("Speed", &No::Speed);
}
VG_REGISTER(No, "Game.Character.CameraEffects.No")

void No::OnPlay() {
  if (camera) heldPosition = camera->transform().position();
  lastAngle = 0.0f;
}

void No::OnUpdate() {
  if (!camera) return;
  vg::Transform& t = camera->transform();
  const float s = FadeAmplitude(Angle);
  // Fading out hands the position back to where the mode puts it this frame.
  if (fadeState == FadeState::FadeOut)
    t.setPosition(Utils::Interpolation::LerpS2(heldPosition, t.position(), fadeOutNormalized));
  else
    t.setPosition(heldPosition);
  const float angle = std::sin(timeout * Speed) * s;
  vg::Vec3 euler = t.localEulerAngles();
  euler.y += angle - lastAngle;  // local yaw
  t.setLocalEulerAngles(euler);
  lastAngle = angle;
}

}  // namespace Game::Character::CameraEffects
