/*
 * Moves a particle effect to the water surface while a watched entity is submerged. Init binds the
 * entity, and until then WaterEffects does nothing. fixedUpdate refreshes the surface and the
 * timer but does not call WaterEffects.
 */
#include "player/CharacterWaterSensor.h"

#include "engine/core/Reflect.h"
#include "engine/render/ParticleSystem.h"
#include "player/HitEntity.h"

void CharacterWaterSensor::describe(vg::TypeBuilder<CharacterWaterSensor>& b) {
  b.inherit<WaterSensor>();
  b.field("CWS_DebugLog", &CharacterWaterSensor::CWS_DebugLog)
      .field("WaterEffect", &CharacterWaterSensor::WaterEffect)
      .field("DepthForDrowning", &CharacterWaterSensor::DepthForDrowning)
      .field("DrowningDamageMult", &CharacterWaterSensor::DrowningDamageMult);
}
VG_REGISTER(CharacterWaterSensor, "CharacterWaterSensor")

void CharacterWaterSensor::awake() {
  WaterSensor::awake();
  if (auto* effect = WaterEffect.get()) effect->emissionEnabled = false;
  // The tick has no work of its own yet; the timer paces the owners' checks.
  slowUpdate_ = std::make_unique<SlowUpdateProc>([] {}, slowUpdateTime);
}

void CharacterWaterSensor::fixedUpdate() {
  CheckSurface();
  slowUpdate_->ProceedOnFixedUpdate();
}

void CharacterWaterSensor::Init(HitEntity& entity) {
  WaterSensor::Init();
  entity_ = &entity;
}

void CharacterWaterSensor::WaterEffects() {
  auto* effect = WaterEffect.get();
  auto* entity = entity_.get();
  if (!effect || !entity) return;
  // The 0.2 is a margin: with the surface at 10, an entity at 9.9 stops the splash and one at 9.7
  // emits.
  if (entity->transform().position().y + 0.2f > waterHeight) {
    effect->emissionEnabled = false;
    return;
  }
  const vg::Vec3 at = transform().position();
  // The effect follows the sensor sideways but takes its height from the surface.
  effect->transform().setPosition({at.x, waterHeight, at.z});
  effect->emissionEnabled = true;
  // Calling play only when stopped avoids restarting a running effect.
  if (!effect->isPlaying()) effect->play();
}
