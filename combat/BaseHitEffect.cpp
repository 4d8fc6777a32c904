/*
 * Plays one kind of hit at a given point, with particles and an optional sound. awake gathers the
 * particle systems, loads the clip and registers the emitter for its kind; after that, Play leads
 * to Emit, which moves the whole object to the hit.
 */
#include "combat/BaseHitEffect.h"

#include "core/SoundManager.h"
#include "engine/audio/AudioDevice.h"
#include "engine/core/Engine.h"
#include "engine/core/Reflect.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Transform.h"
#include "engine/render/ParticleSystem.h"

void BaseHitEffect::describe(vg::TypeBuilder<BaseHitEffect>& b) {
  b.field("m_Particles", &BaseHitEffect::m_Particles)
      .field("countEmit", &BaseHitEffect::countEmit)
      .field("HitSound", &BaseHitEffect::HitSound)
      .field("HitSoundVolume", &BaseHitEffect::HitSoundVolume);
}
VG_REGISTER(BaseHitEffect, "BaseHitEffect")

void BaseHitEffect::awake() {
  emmiters.clear();
  for (auto* ps : object().getComponentsInChildren<vg::ParticleSystem>(true))
    emmiters.emplace_back(ps);
  // A hand-picked list takes priority; emmiters still holds all the systems found.
  if (m_Particles.empty()) m_Particles = emmiters;
  // Loaded once here, so a hit never reads a file.
  if (!HitSound.empty()) hitClip_ = vg::AudioClip::load(HitSound);
  IHitEffect::Register(Kind(), this);
}

void BaseHitEffect::onDestroy() {
  IHitEffect::Unregister(Kind(), this);
}

void BaseHitEffect::Emit(vg::Vec3 pos) {
  transform().setPosition(pos);
  // The systems share this object's move, so each hit moves the same emitter instead of creating a
  // new one.
  for (auto& ps : m_Particles)
    if (ps) ps->emit(countEmit);
  if (hitClip_)
    vg::engine().service<vg::AudioDevice>().playClipAtPoint(
        hitClip_, pos, HitSoundVolume * SoundManager::instance().GetSoundValue());
}
