/*
 * Shows the flash and the trace of a shot and closes the weapon choice panel. A shot picks an
 * emitter by type, moves it to the muzzle and bursts its particle systems through a cache, while
 * update runs down the flash time. Callers reach the manager through Instance, which is set in
 * awake and given up in onDestroy.
 */
#include "combat/WeaponManager.h"

#include "combat/TraceSFX.h"

#include "core/GameplayUtils.h"
#include "engine/core/Log.h"
#include "engine/core/Reflect.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/math/Quat.h"
#include "engine/render/ParticleSystem.h"
#include "player/GunSFX.h"
#include "ui/ChooseWeaponPanel.h"

void WeaponManager::describe(vg::TypeBuilder<WeaponManager>& b) {
  b.field("GunShotSfx", &WeaponManager::GunShotSfx)
      .field("LaserShotSfx", &WeaponManager::LaserShotSfx)
      .field("AlternativeLaserShotSfx", &WeaponManager::AlternativeLaserShotSfx)
      .field("TraceSfx", &WeaponManager::TraceSfx)
      .field("DoFlash", &WeaponManager::DoFlash)
      .field("FlashDuration", &WeaponManager::FlashDuration)
      .field("FlashParticles", &WeaponManager::FlashParticles)
      .field("chooseWeaponPanel", &WeaponManager::chooseWeaponPanel);
  b.method("CloseWeaponPanel", &WeaponManager::CloseWeaponPanel)
      .method("ResetShootSFX", &WeaponManager::ResetShootSFX)
      .method("StopShootSFX", &WeaponManager::StopShootSFX);
}
VG_REGISTER(WeaponManager, "WeaponManager")

namespace {
vg::Ref<WeaponManager> instance_;

}  // namespace

// The emitter's particle systems are gathered once; the list is gathered again
// only when another emitter comes, so a shot allocates nothing.
void WeaponManager::Burst(EmitterCache& cache, vg::SceneObject& emitter, int count) {
  // Only a change of emitter refills the list, so particle systems added later below the same
  // emitter are not picked up.
  if (cache.source.get() != &emitter) {
    cache.source = &emitter;
    cache.systems.clear();
    for (auto* ps : emitter.getComponentsInChildren<vg::ParticleSystem>(true))
      cache.systems.emplace_back(ps);
  }
  for (const auto& ps : cache.systems)
    if (vg::ParticleSystem* p = ps.get()) p->emit(count);
}

// Null before the first awake and after the current manager is destroyed, so callers must check
// it.
WeaponManager* WeaponManager::Instance() {
  return instance_.get();
}

void WeaponManager::awake() {
  instance_ = this;
  IPlayerSwapListener::Register(this);
}

void WeaponManager::onDestroy() {
  IPlayerSwapListener::Unregister(this);
  // A manager that woke later has replaced this one, and its registration must survive this one's
  // end.
  if (instance_.get() == this) instance_.reset();
}

GunSFX* WeaponManager::GetShotSFX(ShotSFXType type) const {
  switch (type) {
    case ShotSFXType::Laser:
      return LaserShotSfx.get();
    case ShotSFXType::AlternativeLaser:
      return AlternativeLaserShotSfx.get();
    default:
      return GunShotSfx.get();
  }
}

void WeaponManager::StartShootSFX(const vg::Transform& parent, ShotSFXType type) {
  // Each shot restarts the full time, and the flash state and count advance even when no emitter
  // is set.
  flashTimeout = FlashDuration;
  isFlashing = true;
  ++shotsFlashed_;
  GunSFX* flash = GetShotSFX(type);
  if (!flash) return;
  flash->Emit(parent.position(), parent.forward());
  // The slots must match GetShotSFX's choice; casting the type directly would turn None (-1) into
  // a huge index.
  Burst(flashCache_[static_cast<size_t>(type == ShotSFXType::Laser              ? 1
                                         : type == ShotSFXType::AlternativeLaser ? 2
                                                                                 : 0)],
        flash->object(), FlashParticles);
}

void WeaponManager::update() {
  if (!DoFlash || !isFlashing) return;
  flashTimeout -= vg::Time::deltaTime();
  // With a duration of 0.05 and frames of 0.02 the time left goes 0.03, 0.01, -0.01, so the flash
  // ends on the third frame.
  if (flashTimeout < 0.0f) isFlashing = false;
}

void WeaponManager::StartTraceSfx(const vg::Transform& parent, vg::Vec3 direction, float) {
  ++tracesPlaced_;
  // The scene's TraceSFX when no emitter object is set here.
  TraceSFX* sfx = TraceSFX::Instance();
  vg::SceneObject* trace = TraceSfx ? TraceSfx.get() : sfx ? &sfx->object() : nullptr;
  if (!trace) return;
  trace->transform().setPosition(parent.position());
  // A zero direction gives no heading, so the trace keeps its last rotation.
  if (direction.sqrLength() > 0.0f)
    trace->transform().setRotation(vg::Quat::lookRotation(direction));
  // Also taken when TraceSfx is set to the very object that holds the scene's TraceSFX.
  if (sfx && &sfx->object() == trace)
    sfx->Emit(1);
  else
    Burst(traceCache_, *trace, 1);
}

// Brings emitters that hang elsewhere back under this object; those already here are left alone.
void WeaponManager::ResetShootSFX() {
  isFlashing = false;
  for (GunSFX* flash : {GunShotSfx.get(), LaserShotSfx.get(), AlternativeLaserShotSfx.get()})
    if (flash && flash->transform().parent() != &transform())
      flash->transform().setParent(&transform(), true);
}

void WeaponManager::CloseWeaponPanel() {
  vg::SceneObject* panel = chooseWeaponPanel.get();
  if (!panel) return;
  if (auto* choose = panel->getComponent<ChooseWeaponPanel>()) {
    choose->ClosePanel();
  } else {
    // A panel without the component is just hidden, so the game has to be resumed here.
    panel->setActive(false);
    GameplayUtils::ResumeGame();
  }
}
