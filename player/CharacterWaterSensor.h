#pragma once
// The water sensor of NPC statuses and ragdolls: splashes where the watched
// body meets the water surface.
#include <memory>

#include "core/SlowUpdateProc.h"
#include "player/WaterSensor.h"

namespace vg {
class ParticleSystem;
}
class HitEntity;

class CharacterWaterSensor : public WaterSensor {
  VG_TYPE(CharacterWaterSensor)
 public:
  bool CWS_DebugLog = false;
  vg::Ref<vg::ParticleSystem> WaterEffect;
  float DepthForDrowning = 1.6f;  // metres under the surface
  int DrowningDamageMult = 1;

  static constexpr float slowUpdateTime = 0.25f;

  void awake() override;
  void fixedUpdate() override;

  using WaterSensor::Init;
  void Init(HitEntity& entity);
  // Emits at the surface while the watched body is under it, else stops.
  void WaterEffects();

  HitEntity* Entity() const { return entity_.get(); }

 private:
  vg::Ref<HitEntity> entity_;
  std::unique_ptr<SlowUpdateProc> slowUpdate_;
};
