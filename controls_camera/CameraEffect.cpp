/*
 * Runs the timeline behind every camera disturbance: elapsed game time becomes a fade state and
 * normalized fade values, and the helpers scale a subclass's motion by them. Play rewinds the
 * clock, PostUpdate advances it, loops or ends it and then calls the motion hook. Init fetches the
 * view camera, which the noise rotation needs.
 */
#include "controls_camera/CameraEffect.h"

#include "controls_camera/CameraManager.h"
#include "controls_camera/EffectManager.h"
#include "controls_camera/Interpolation.h"
#include "controls_camera/SmoothRandom.h"
#include "engine/core/Reflect.h"
#include "engine/core/Time.h"
#include "engine/math/Mathf.h"

namespace Game::Character::CameraEffects {

using Utils::Interpolation;

void CameraEffect::describe(vg::TypeBuilder<CameraEffect>& b) {
  b.field("Loop", &CameraEffect::Loop)
      .field("Length", &CameraEffect::Length)
      .field("FadeIn", &CameraEffect::FadeIn)
      .field("FadeOut", &CameraEffect::FadeOut);
}
VG_REGISTER(CameraEffect, "Game.Character.CameraEffects.CameraEffect")

void CameraEffect::start() {
  // A camera already set means Init has run, so the effect is not registered a second time.
  if (camera) return;
  if (EffectManager* manager = EffectManager::Instance()) manager->Register(this);
  Init();
}

void CameraEffect::Init() {
  playing = false;
  camera = CameraManager::CurrentViewCamera();
}

void CameraEffect::Play() {
  timeout = 0.0f;
  playing = true;
  const float length = std::max(Length, 0.0f);
  // The clamped fades are written back to the fields: with Length 1, a FadeIn of 2 becomes 1 and
  // stays so.
  FadeIn = vg::math::clamp(FadeIn, 0.0f, length);
  FadeOut = vg::math::clamp(FadeOut, 0.0f, length);
  OnPlay();
}

void CameraEffect::Stop() {
  playing = false;
  OnStop();
}

void CameraEffect::Delete() {
  if (EffectManager* manager = EffectManager::Instance()) manager->Delete(this);
}

void CameraEffect::PostUpdate() {
  timeout += vg::Time::deltaTime();
  // A zero length is over at once rather than dividing by it.
  timeoutNormalized = Length > 0.0f ? vg::math::clamp01(timeout / Length) : 1.0f;
  fadeState = FadeState::Full;
  if (FadeIn > 0.0f) {
    if (FadeIn > timeout) {
      fadeInNormalized = timeout / FadeIn;
      fadeState = FadeState::FadeIn;
    } else {
      fadeInNormalized = 1.0f;
    }
  }
  // Checked second: the fade-out wins over an unfinished fade-in.
  if (FadeOut > 0.0f) {
    // With Length 2 and FadeOut 0.5 the fade starts after 1.5 s; at 1.75 s the value is 0.25 / 0.5
    // = 0.5.
    if (timeout > Length - FadeOut) {
      // Clamped: the frame that ends the effect must leave no offset behind.
      fadeOutNormalized = vg::math::clamp01((timeout - (Length - FadeOut)) / FadeOut);
      fadeState = FadeState::FadeOut;
    } else {
      fadeOutNormalized = 0.0f;
    }
  }
  if (timeout > Length) {
    if (Loop)
      Play();
    else
      Stop();
  }
  // Also in the frame that ended the effect, so it leaves its last offset.
  OnUpdate();
}

float CameraEffect::FadeAmplitude(float x) const {
  switch (fadeState) {
    case FadeState::FadeIn: return Interpolation::LerpS3(0.0f, x, 1.0f - fadeInNormalized);
    case FadeState::FadeOut: return Interpolation::LerpS2(x, 0.0f, fadeOutNormalized);
    case FadeState::Full: break;
  }
  return x;
}

float CameraEffect::SpringFactor(float d) const {
  return fadeState == FadeState::Full ? 1.0f : FadeAmplitude(d);
}

void CameraEffect::ApplyNoiseRotation(float size, float speed) {
  // The previous noise is exchanged for the new one, not added to: an angle of 10 with old noise 2
  // and new noise 3 gives 11.
  const vg::Vec3 n = SmoothRandom::GetVector3(speed) * FadeAmplitude(size);
  vg::Transform& t = camera->transform();
  t.setRotation(vg::Quat::euler(t.eulerAngles() - lastNoise + n));
  lastNoise = n;
}

}  // namespace Game::Character::CameraEffects
