/*
 * Arms a humanoid NPC and turns its weapon's events into sound, muzzle effects and damage. Init
 * borrows a weapon case from the pool and draws a weapon from it, a gun by preference; DeInit
 * undoes this and gives the case back. In between, UpdateAttackState tells the caller what the
 * weapon in hand can do now, and Attack strikes with it. The weapon answers through events, which
 * are subscribed when it is drawn and dropped when it is put away. With no current weapon these
 * calls still work and count as an unarmed NPC.
 */
#include "npc/SmartHumanoidWeaponController.h"

#include "combat/MeleeDamageTrigger.h"
#include "combat/MeleeWeapon.h"
#include "combat/RangedWeapon.h"
#include "combat/Weapon.h"
#include "combat/WeaponManager.h"
#include "core/GameManager.h"
#include "core/PoolManager.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/Log.h"
#include "engine/core/Reflect.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Transform.h"
#include "npc/BaseNPC.h"
#include "npc/BaseStatusNPC.h"
#include "npc/SpecificNPCLinks.h"
#include "npc/WeaponForSmartHumanoidNPC.h"
#include "player/HitEntity.h"

void SmartHumanoidWeaponController::describe(vg::TypeBuilder<SmartHumanoidWeaponController>& b) {
  b.field("DebugLog", &SmartHumanoidWeaponController::DebugLog)
      .field("WeaponAudio", &SmartHumanoidWeaponController::WeaponAudio);
  b.method("AttackWithWeapon", &SmartHumanoidWeaponController::AttackWithWeapon)
      .method("HideWeapon", &SmartHumanoidWeaponController::HideWeapon)
      .method("ShowWeapon", &SmartHumanoidWeaponController::ShowWeapon);
}
VG_REGISTER(SmartHumanoidWeaponController, "SmartHumanoidWeaponController")

void SmartHumanoidWeaponController::onEnable() {
  CheckReloadOnWakeUp();
}

// Pair each Init with a DeInit: only DeInit returns the case and empties Weapons. The early
// returns leave the owner set but no weapon drawn.
void SmartHumanoidWeaponController::Init(BaseNPC& npc) {
  if (!WeaponAudio) WeaponAudio = getComponent<vg::AudioSource>();
  controllerOwner = npc.StatusNpc.get();
  // A model without links, hands or a case fights unarmed; the body said why once.
  const SpecificNPCLinks* links = npc.SpecificNpcLinks.get();
  if (!npc.CanHoldWeapons() || !links || links->UsingWeapons.empty()) return;
  vg::SceneObject* caseTemplate = links->UsingWeapons.get();
  if (!caseTemplate || !PoolManager::Exists()) return;
  auto* weaponCase = PoolManager::Instance().GetFromPool<WeaponForSmartHumanoidNPC>(*caseTemplate);
  if (!weaponCase) return;
  // A pooled case may still carry the pose of its last use, so its local position and rotation are
  // reset under this body.
  weaponCase->transform().setParent(&transform(), false);
  weaponCase->transform().setLocalPosition(vg::Vec3::zero());
  weaponCase->transform().setLocalRotation(vg::Quat::identity());
  currentInitedWeapons = weaponCase;
  weaponCase->Init(npc, *this);
  // A single weapon is drawn directly because ActivateWeaponByType refuses to switch with fewer
  // than two. With several, a gun that has ammo wins over a melee weapon; with none, both calls
  // return false and the hands stay empty.
  if (Weapons.size() == 1) {
    ChangeWeapon(Weapons.front().get());
  } else if (!ActivateWeaponByType(WeaponArchetype::Ranged)) {
    ActivateWeaponByType(WeaponArchetype::Melee);
  }
}

// The weapon is put away before its case goes back to the pool, so it returns inactive and without
// this object's listeners.
void SmartHumanoidWeaponController::DeInit() {
  controllerOwner = nullptr;
  attackVictim = nullptr;
  if (Weapon* w = currentWeapon.get()) PutAway(w);
  currentWeapon = nullptr;
  if (WeaponForSmartHumanoidNPC* weaponCase = currentInitedWeapons.get()) {
    weaponCase->DeInit();
    if (PoolManager::Exists()) PoolManager::Instance().ReturnToPool(&weaponCase->object());
  }
  currentInitedWeapons = nullptr;
  Weapons.clear();
}

// Bare hands count as melee.
WeaponArchetype SmartHumanoidWeaponController::CurrentArchetype() const {
  const Weapon* w = currentWeapon.get();
  return w ? w->Archetype : WeaponArchetype::Melee;
}

// Refills one shared member and returns a reference to it, so the next call overwrites what an
// earlier caller still holds. Without an attack request a gun still reports its type, but neither
// aims nor may fire.
const AttackState& SmartHumanoidWeaponController::UpdateAttackState(bool attack) {
  attackState.MeleeAttackState = MeleeAttackState::None;
  attackState.RangedAttackState = RangedAttackState::None;
  attackState.RangedWeaponType = -1;
  attackState.MeleeWeaponType = 0;
  attackState.Aim = false;
  attackState.CanAttack = false;
  Weapon* w = currentWeapon.get();
  if (!w) return attackState;
  auto* ranged = dynamic_cast<RangedWeapon*>(w);
  if (ranged) attackState.RangedWeaponType = static_cast<int>(ranged->RangedWeaponType);
  if (!attack) return attackState;
  if (ranged) {
    attackState.Aim = true;
    attackState.RangedAttackState = ranged->GetRangedAttackState();
    attackState.CanAttack = attackState.RangedAttackState == RangedAttackState::Shoot;
  } else if (auto* melee = dynamic_cast<MeleeWeapon*>(w)) {
    attackState.MeleeWeaponType = static_cast<int>(melee->MeleeType);
    attackState.Aim = false;
    attackState.MeleeAttackState =
        melee->IsOnCooldown() ? MeleeAttackState::Idle : melee->GetMeleeAttackState();
    // The test reads the enum's number, so renumbering MeleeAttackState changes when a strike is
    // allowed.
    attackState.CanAttack = static_cast<int>(attackState.MeleeAttackState) >= 0;
  }
  return attackState;
}

void SmartHumanoidWeaponController::Attack(HitEntity* entity) {
  attackMethod = AttackMethod::AttackEntity;
  attackVictim = entity;
  if (DebugLog && GameManager::ShowDebugs && entity)
    vg::log::info("SmartHumanoidWeaponController: attacks " + entity->object().name(), &object());
  InvokedAttack();
}

// Uses the victim stored by the last Attack, and DeInit clears it.
void SmartHumanoidWeaponController::InvokedAttack() {
  Weapon* w = currentWeapon.get();
  if (!w) return;
  w->Attack(controllerOwner.get(), attackVictim.get());
}

void SmartHumanoidWeaponController::MeleeWeaponAttack(int state) {
  if (auto* melee = dynamic_cast<MeleeWeapon*>(currentWeapon.get())) melee->MeleeAttack(state);
}

// True means a weapon of this type is in hand afterwards. One already held passes without an ammo
// check, which CheckCurrentWeaponAmmoExist covers.
bool SmartHumanoidWeaponController::ActivateWeaponByType(WeaponArchetype type) {
  if (const Weapon* w = currentWeapon.get(); w && w->Archetype == type) return true;
  if (Weapons.size() < 2) return false;
  for (const vg::Ref<Weapon>& ref : Weapons) {
    Weapon* w = ref.get();
    if (!w || w->Archetype != type) continue;
    // Empty guns are passed over: with a rifle at 0 rounds followed by a pistol at 12, the pistol
    // is drawn.
    if (auto* ranged = dynamic_cast<RangedWeapon*>(w); ranged && ranged->AmmoCount() <= 0) continue;
    ChangeWeapon(w);
    return true;
  }
  return false;
}

// Only a gun can run out; melee weapons and bare hands report true.
bool SmartHumanoidWeaponController::CheckCurrentWeaponAmmoExist() const {
  if (auto* ranged = dynamic_cast<const RangedWeapon*>(currentWeapon.get()))
    return ranged->AmmoCount() > 0;
  return true;
}

// Only toggles the object: the weapon stays current and its listeners stay attached.
void SmartHumanoidWeaponController::HideWeapon() {
  if (Weapon* w = currentWeapon.get()) w->object().setActive(false);
}

void SmartHumanoidWeaponController::ShowWeapon() {
  if (Weapon* w = currentWeapon.get()) w->object().setActive(true);
}

// Before Init there is no weapon and the cast yields null, so the first enabling does nothing.
void SmartHumanoidWeaponController::CheckReloadOnWakeUp() {
  if (auto* ranged = dynamic_cast<RangedWeapon*>(currentWeapon.get());
      ranged && ranged->IsCartridgeEmpty())
    ranged->RechargeFinish();
}

// The listener ids belong to the weapon in hand, so w must be that weapon. They are zeroed once
// removed.
void SmartHumanoidWeaponController::PutAway(Weapon* w) {
  w->PerformAttackEvent.remove(attackListener);
  w->InflictDamageEvent.remove(damageListener);
  w->DeInit();
  if (auto* ranged = dynamic_cast<RangedWeapon*>(w))
    ranged->RechargeStartedEvent.remove(rechargeListener);
  attackListener = damageListener = rechargeListener = 0;
  w->object().setActive(false);
}

// The old weapon is put away first, while the ids are still its own; subscribing the new one
// overwrites them. Asking for the weapon already held does nothing, which prevents double
// subscriptions and thus double damage.
void SmartHumanoidWeaponController::ChangeWeapon(Weapon* w) {
  if (!w || w == currentWeapon.get()) return;
  if (Weapon* old = currentWeapon.get()) PutAway(old);
  currentWeapon = w;
  w->object().setActive(true);
  w->Init();
  // The body's status is the one that strikes, whatever lies between the hand and it.
  w->SetWeaponOwner(controllerOwner.get());
  // Damage triggers hang on the single animations, so each one must be told its weapon; animations
  // without a trigger are skipped.
  if (auto* melee = dynamic_cast<MeleeWeapon*>(w))
    for (MeleeWeapon::MeleeAnim& anim : melee->MeleeAnimations)
      if (MeleeDamageTrigger* trigger = anim.DamageTrigger.get()) trigger->Init(melee);
  attackListener = w->PerformAttackEvent.add([this](Weapon* x) { OnAttackPerformed(x); }, object());
  damageListener = w->InflictDamageEvent.add(
      [this](Weapon* x, HitEntity* owner, HitEntity* victim, vg::Vec3 at, vg::Vec3 v, float r) {
        OnDamageInflicted(x, owner, victim, at, v, r);
      },
      object());
  if (auto* ranged = dynamic_cast<RangedWeapon*>(w))
    rechargeListener = ranged->RechargeStartedEvent.add(
        [this](Weapon* x) {
          if (auto* gun = dynamic_cast<RangedWeapon*>(x)) gun->PlayRechargeSound(WeaponAudio.get());
        },
        object());
}

// Every weapon plays its attack sound, but only guns with a shot effect set reach the manager.
void SmartHumanoidWeaponController::OnAttackPerformed(Weapon* w) {
  if (!w) return;
  w->PlayAttackSound(WeaponAudio.get());
  if (auto* ranged = dynamic_cast<RangedWeapon*>(w))
    if (ranged->ShotSfx != ShotSFXType::None)
      if (WeaponManager* manager = WeaponManager::Instance())
        manager->StartShootSFX(ranged->MuzzleTransform(), ranged->ShotSfx);
}

// The striker is the owner carried by the event, while damage type and amount are read from the
// weapon at the moment of the hit.
void SmartHumanoidWeaponController::OnDamageInflicted(Weapon* w, HitEntity* owner,
                                                      HitEntity* victim, vg::Vec3 hitPos,
                                                      vg::Vec3 hitVector, float defenceReduction) {
  if (!w || !victim) return;
  victim->OnHit(w->WeaponDamageType, owner, w->Damage, hitPos, hitVector, defenceReduction);
}
