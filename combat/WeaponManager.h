#pragma once
// The scene's shot-effect service: the shot flashes at the muzzle, the bullet
// trace and the weapon-choice panel's closing. One per game scene.
#include <array>
#include <vector>

#include "combat/WeaponEnums.h"
#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/math/Vec3.h"
#include "player/IPlayerSwapListener.h"

namespace vg {
class ParticleSystem;
class SceneObject;
class Transform;
}  // namespace vg
class GunSFX;

class WeaponManager : public vg::Component, public IPlayerSwapListener {
  VG_TYPE(WeaponManager)
 public:
  vg::Ref<GunSFX> GunShotSfx;
  vg::Ref<GunSFX> LaserShotSfx;
  vg::Ref<GunSFX> AlternativeLaserShotSfx;
  vg::Ref<vg::SceneObject> TraceSfx;  // the scene's bullet-trace emitter (its particle systems)
  bool DoFlash = true;
  float FlashDuration = 0.1f;  // seconds
  int FlashParticles = 4;      // particles each flash emitter bursts per shot
  vg::Ref<vg::SceneObject> chooseWeaponPanel;

  void awake() override;
  void update() override;
  void onDestroy() override;

  // The registered manager; null while there is none.
  static WeaponManager* Instance();

  void StartShootSFX(const vg::Transform& parent, ShotSFXType type);
  void StopShootSFX() { isFlashing = false; }
  GunSFX* GetShotSFX(ShotSFXType type) const;
  // Places the trace emitter at the parent facing the direction (the length is unused).
  void StartTraceSfx(const vg::Transform& parent, vg::Vec3 direction, float length);
  // Ends the flash and takes the emitters back under this object.
  void ResetShootSFX();
  // Hides the weapon-choice panel and resumes the game.
  void CloseWeaponPanel();

  bool IsFlashing() const { return isFlashing; }
  float FlashTimeout() const { return flashTimeout; }
  int ShotsFlashed() const { return shotsFlashed_; }
  int TracesPlaced() const { return tracesPlaced_; }

  // A model swap takes the hand the emitters may hang on.
  void BeforePlayerSwap() override { ResetShootSFX(); }
  void OnPlayerModelRemoved() override { ResetShootSFX(); }

 private:
  struct EmitterCache {
    vg::Ref<vg::SceneObject> source;
    std::vector<vg::Ref<vg::ParticleSystem>> systems;
  };
  static void Burst(EmitterCache& cache, vg::SceneObject& emitter, int count);

  EmitterCache traceCache_;
  std::array<EmitterCache, 3> flashCache_;  // gun, laser, alternative laser
  float flashTimeout = 0.0f;
  bool isFlashing = false;
  int shotsFlashed_ = 0;
  int tracesPlaced_ = 0;
};
