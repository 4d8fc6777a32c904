/*
 * Swings the camera along a sine while pinning it to the position captured at play; the subclass
 * picks the axis through Turn.
 */
#include "controls_camera/HeadTurnEffect.h"

#include <cmath>

#include "controls_camera/Interpolation.h"
#include "engine/core/Reflect.h"

namespace Game::Character::CameraEffects {

void HeadTurnEffect::describe(vg::TypeBuilder<HeadTurnEffect>& b) {
  b.inherit<CameraEffect>();
  b.field("Angle", &HeadTurnEffect::Angle).field("Speed", &HeadTurnEffect::Speed);
}
VG_REGISTER(HeadTurnEffect, "Game.Character.CameraEffects.HeadTurnEffect")

void HeadTurnEffect::OnPlay() {
  if (camera) heldPosition = camera->transform().position();
  // An angle left over from an earlier play would make the first turn jump.
  lastAngle = 0.0f;
}

void HeadTurnEffect::OnUpdate() {
  if (!camera) return;
  vg::Transform& t = camera->transform();
  const float s = FadeAmplitude(Angle);
  // Fading out hands the position back to where the mode puts it this frame.
  if (fadeState == FadeState::FadeOut)
    t.setPosition(Utils::Interpolation::LerpS2(heldPosition, t.position(), fadeOutNormalized));
  else
    t.setPosition(heldPosition);
  const float angle = std::sin(timeout * Speed) * s;
  // Turn takes a change, not an absolute angle: moving from 0.3 to 0.5 degrees turns by 0.2. The
  // effect thus adds to the camera's present rotation instead of replacing it.
  Turn(t, angle - lastAngle);
  lastAngle = angle;
}

}  // namespace Game::Character::CameraEffects
