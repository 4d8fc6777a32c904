/*
 * Turns the contacts of a striking collider into melee hits. Init ties the trigger to a weapon and
 * its owner, and SetStatus opens and closes the damage window. While it is open, onTriggerEnter
 * finds the victim, drops the owner, friends and those already struck, then has the weapon raise
 * the alarm, deal the damage and play the sound.
 */
#include "combat/MeleeDamageTrigger.h"

#include <algorithm>

#include "combat/MeleeWeapon.h"
#include "core/GameManager.h"
#include "engine/core/Log.h"
#include "engine/core/Reflect.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Transform.h"
#include "engine/physics/Collider.h"
#include "npc/RagdollDamageReciever.h"
#include "npc/RagdollStatus.h"
#include "player/HitEntity.h"
#include "player/IFactionRelations.h"

void MeleeDamageTrigger::describe(vg::TypeBuilder<MeleeDamageTrigger>& b) {
  b.field("DebugLog", &MeleeDamageTrigger::DebugLog)
      .field("DamageTrigger", &MeleeDamageTrigger::DamageTrigger)
      .field("Damage", &MeleeDamageTrigger::Damage);
}
VG_REGISTER(MeleeDamageTrigger, "MeleeDamageTrigger")

vg::Collider* MeleeDamageTrigger::ResolveCollider() {
  if (!DamageTrigger) DamageTrigger = object().getComponent<vg::Collider>();
  return DamageTrigger.get();
}

void MeleeDamageTrigger::Init(MeleeWeapon* weapon) {
  parentWeapon = weapon;
  owner = weapon ? weapon->WeaponOwner() : nullptr;
  // A null weapon clears both references but keeps the old Damage; onTriggerEnter then ignores
  // contacts.
  if (weapon) Damage = weapon->Damage;
}

void MeleeDamageTrigger::SetStatus(bool on) {
  vg::Collider* trigger = ResolveCollider();
  // Cleared before the collider goes on, so the new swing's first contact is compared with an
  // empty list.
  if (on) hitedObjectsList.clear();
  if (trigger) trigger->setEnabled(on);
}

bool MeleeDamageTrigger::Status() const {
  return DamageTrigger && DamageTrigger->enabled();
}

void MeleeDamageTrigger::onTriggerEnter(vg::Collider& other) {
  // Contacts reported in the step the window closed do not count.
  if (!Status() || !parentWeapon) return;
  HitEntity* victim = other.object().getComponentInParent<HitEntity>();
  // A ragdoll bone is replaced by the body it belongs to, so touching two bones of one body counts
  // as one victim.
  if (auto* bone = dynamic_cast<RagdollDamageReciever*>(victim); bone && bone->RdStatus)
    victim = bone->RdStatus.get();
  HitEntity* attacker = owner.get();
  if (!victim || victim == attacker) return;
  const bool alreadyHit =
      std::any_of(hitedObjectsList.begin(), hitedObjectsList.end(),
                  [victim](const vg::Ref<HitEntity>& e) { return e == victim; });
  if (alreadyHit) return;
  if (DebugLog && GameManager::ShowDebugs) vg::log::info("Boom", &object());
  // A blow without an owner is judged as NoneFaction.
  const Game::Factions::Faction side =
      attacker ? attacker->Faction : Game::Factions::Faction::NoneFaction;
  if (Game::Factions::IFactionRelations::Resolve(side, victim->Faction) ==
      Game::Factions::Relations::Friendly)
    return;
  MeleeWeapon* weapon = parentWeapon.get();
  weapon->HitAlarm();
  const vg::Vec3 at = transform().position();
  const vg::Vec3 hitVector =
      (victim->transform().position() + victim->NPCShootVectorOffset() - at).normalized();
  // Listed before the damage is dealt, so a further contact raised while the event runs finds this
  // victim already struck.
  hitedObjectsList.emplace_back(victim);
  weapon->InflictDamageEvent(weapon, attacker, victim, at, hitVector, 0.0f);
  weapon->PlayHitSound(at);
}
