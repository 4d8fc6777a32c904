#pragma once
// A timed camera disturbance added after the camera mode placed the camera:
// one timeline (length, fade-in, fade-out, loop) shared by every shake, the
// motion in OnUpdate. Lives on the effect manager's object.
#include <cstdint>

#include "engine/core/Component.h"
#include "engine/core/EnumNames.h"
#include "engine/core/Object.h"
#include "engine/math/Vec3.h"
#include "engine/render/Camera.h"

namespace Game::Character::CameraEffects {

class CameraEffect : public vg::Component {
  VG_TYPE(CameraEffect)
 public:
  enum class FadeState : int32_t { FadeIn = 0, Full = 1, FadeOut = 2 };

  bool Loop = false;
  float Length = 1.0f;   // seconds of game time
  float FadeIn = 0.5f;   // seconds
  float FadeOut = 0.5f;  // seconds

  // Placed in a scene rather than made by EffectManager::Create: join the manager.
  void start() override;

  virtual void Init();
  virtual void OnPlay() {}
  virtual void OnStop() {}
  virtual void OnUpdate() {}

  void Play();
  void Stop();
  // One timeline step; the manager calls it only while Playing.
  void PostUpdate();
  void Delete();

  bool Playing() const { return playing; }
  // Clearing without the stop hook leaves the last offset in the camera.
  void SetPlaying(bool value) { playing = value; }

  float timeout = 0.0f;
  float timeoutNormalized = 0.0f;
  float fadeInNormalized = 0.0f;
  float fadeOutNormalized = 0.0f;
  FadeState fadeState = FadeState::FadeIn;

 protected:
  // The amplitude of a full value x at this point of the fades.
  float FadeAmplitude(float x) const;
  // The factor the spring shakes scale their displacement d with.
  float SpringFactor(float d) const;
  // Adds a noise turn of amplitude size, taking out the last frame's.
  void ApplyNoiseRotation(float size, float speed);

  vg::Ref<vg::Camera> camera;
  vg::Vec3 lastNoise = vg::Vec3::zero();

 private:
  bool playing = false;
};

}  // namespace Game::Character::CameraEffects

VG_ENUM(Game::Character::CameraEffects::CameraEffect::FadeState,
        {"FadeIn", Game::Character::CameraEffects::CameraEffect::FadeState::FadeIn},
        {"Full", Game::Character::CameraEffects::CameraEffect::FadeState::Full},
        {"FadeOut", Game::Character::CameraEffects::CameraEffect::FadeState::FadeOut})
