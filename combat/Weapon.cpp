/*
 * Supplies what all weapons share: fallback values, sounds, the owner and the cooldown test. Init,
 * called when a holder takes the weapon out, finds the owner and makes sure start has run, so
 * values and clips are ready before the first attack. The attacks themselves belong to subclasses;
 * IsOnCooldown only reads lastAttackTime.
 */
#include "combat/Weapon.h"

#include "core/PointSoundManager.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/Reflect.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Time.h"
#include "engine/render/Camera.h"
#include "player/HitEntity.h"

void Weapon::describe(vg::TypeBuilder<Weapon>& b) {
  b.field("DebugLog", &Weapon::DebugLog)
      .field("Archetype", &Weapon::Archetype)
      .field("Type", &Weapon::Type)
      .field("AmmoType", &Weapon::AmmoType)
      .field("WeaponNameInList", &Weapon::WeaponNameInList)
      .field("Name", &Weapon::Name)
      .field("AttackDistance", &Weapon::AttackDistance)
      .field("Damage", &Weapon::Damage)
      .field("WeaponDamageType", &Weapon::WeaponDamageType)
      .field("DefenceIgnorence", &Weapon::DefenceIgnorence)
      .field("AttackDelay", &Weapon::AttackDelay)
      .field("SoundAttack", &Weapon::SoundAttack)
      .field("SoundHit", &Weapon::SoundHit)
      .field("image", &Weapon::image)
      .field("Unique", &Weapon::Unique)
      .field("WeaponObjects", &Weapon::WeaponObjects)
      .field("AimOffset", &Weapon::AimOffset);
  b.method("Init", &Weapon::Init).method("DeInit", &Weapon::DeInit);
}
VG_REGISTER(Weapon, "Weapon")

void Weapon::start() {
  // Init may have run this already, and the engine's own start call must not load the clips a
  // second time.
  if (started_) return;
  started_ = true;
  if (AttackDistance <= 0.0f) {
    const vg::Camera* cam = vg::Camera::main();
    // Without a main camera, a weapon that is not melee reaches 1000 metres.
    AttackDistance = Archetype == WeaponArchetype::Melee ? 1.0f : cam ? cam->farClipPlane : 1000.0f;
  }
  if (Damage <= 0.0f) Damage = 1.0f;
  if (AttackDelay <= 0.0f) AttackDelay = 1.0f;
  if (!SoundAttack.empty()) attackClip_ = vg::AudioClip::load(SoundAttack);
  if (!SoundHit.empty()) hitClip_ = vg::AudioClip::load(SoundHit);
}

void Weapon::Init() {
  // The weapon must already hang below its holder here. The result replaces an owner set earlier
  // through SetWeaponOwner.
  weaponOwner_ = object().getComponentInParent<HitEntity>();
  // A holder may take a weapon out in the frame it was made, before its start.
  start();
}

bool Weapon::IsOnCooldown() const {
  // The initial minus infinity lets the first attack through. With a delay of 0.5 and an attack at
  // 10.0, the weapon is on cooldown at 10.4 and free at 10.5.
  return vg::Time::time() - lastAttackTime < AttackDelay;
}

void Weapon::SetWeaponOwner(HitEntity* owner) {
  weaponOwner_ = owner;
}

void Weapon::PlayAttackSound(vg::AudioSource* audioSource) {
  PlaySound(audioSource, attackClip_);
}

void Weapon::PlaySound(vg::AudioSource* audioSource, const vg::AudioClipPtr& clip) {
  if (audioSource && clip) audioSource->playOneShot(clip);
}

void Weapon::PlayHitSound(vg::Vec3 position) {
  if (!hitClip_) return;
  if (PointSoundManager* sounds = PointSoundManager::Instance())
    sounds->Play3DSoundOnPoint(position, hitClip_);
}
