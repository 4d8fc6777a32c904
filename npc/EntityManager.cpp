/*
 * Answers alarms, deaths and area clean-ups from tables of weak references keyed by instance id. A
 * disturbance enters through OverallAlarm, which gathers NPCs with FindAllClosestNPCs and calls
 * OnStatusAlarm on those concerned; OnDeath moves an entity from the living table to the killed
 * one, and Register brings it back. The alarm and the pool return collect into alarmed_ and swept_
 * before calling out, because those calls may change the tables. Destroyed members linger until a
 * sweep, so readers test the reference before using it.
 */
#include "npc/EntityManager.h"

#include <algorithm>

#include "core/PoolManager.h"
#include "economy/IKillExperience.h"
#include "engine/core/Routine.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Time.h"
#include "npc/IStatusNpc.h"
#include "npc/ISweptCombatant.h"
#include "npc/RagdollStatus.h"
#include "npc/RagdollWakeUper.h"
#include "player/HitEntity.h"
#include "player/Human.h"
#include "player/IFactionRelations.h"
#include "player/PlayerManager.h"

namespace Game::Character::Extras {
namespace {

// Made at process start, so it is registered before any HitEntity wakes.
[[maybe_unused]] const bool registeredAtStart = (EntityManager::Instance(), true);

// Climbs from o to the nearest ancestor, o included, that the pool has handed out, since a
// combatant may sit below the object that is actually pooled.
vg::SceneObject* PooledRootOf(vg::SceneObject& o) {
  if (!PoolManager::Exists()) return nullptr;
  const PoolManager& pool = PoolManager::Instance();
  for (vg::Transform* t = &o.transform(); t; t = t->parent())
    if (pool.IsTaken(&t->object())) return &t->object();
  return nullptr;
}

bool IsUnder(const vg::SceneObject& o, const vg::SceneObject& root) {
  for (const vg::Transform* t = &o.transform(); t; t = t->parent())
    if (&t->object() == &root) return true;
  return false;
}

// The weak reference is taken by value so it lives in the routine's own frame, and is resolved
// only after the wait because the ragdoll may be destroyed meanwhile.
vg::Routine DeInitRagdollSoon(vg::Ref<RagdollWakeUper> wakeUper) {
  co_await vg::wait::seconds(0.2f);
  if (RagdollWakeUper* w = wakeUper.get())
    w->DeInitRagdoll(/*mainObjectDead=*/true, /*callOnDieEvent=*/true, /*instantly=*/false);
}

}  // namespace

EntityManager& EntityManager::Instance() {
  static EntityManager* registry = [] {
    auto* r = new EntityManager();  // kept to the end of the process
    IEntityRegistry::RegisterDefault(r);
    ICombatantRegistry::RegisterDefault(r);
    ILivingRagdollRegistry::RegisterDefault(r);
    IEntityKillRegistry::RegisterDefault(r);
    return r;
  }();
  return *registry;
}

Human* EntityManager::Player() const {
  for (const auto& [id, ref] : players) {
    auto* human = dynamic_cast<Human*>(ref.get());
    if (human && !human->Remote) return human;
  }
  return nullptr;
}

void EntityManager::Register(HitEntity& entity) {
  // Registering again overwrites the same record. The two casts are done once here so that the
  // walks over enemies need none.
  Member& m = enemies[entity.instanceId()];
  m.entity = &entity;
  m.npc = dynamic_cast<IStatusNpc*>(&entity);
  m.swept = dynamic_cast<ISweptCombatant*>(&entity);
  // A pooled body that comes back is alive again and must stop answering as killed.
  killedEntities.erase(entity.instanceId());
  SweepWhenDue();
}

void EntityManager::RegisterPlayer(HitEntity& player) {
  players[player.instanceId()] = &player;
  SweepWhenDue();
}

void EntityManager::RegisterLivingRagdoll(RagdollStatus& ragdoll) {
  livingRagdolls[ragdoll.instanceId()] = &ragdoll;
  SweepWhenDue();
}

void EntityManager::UnregisterRagdoll(RagdollStatus& ragdoll) {
  livingRagdolls.erase(ragdoll.instanceId());
}

bool EntityManager::IsEnemy(const HitEntity& entity) const {
  const Member* m = enemies.find(entity.instanceId());
  // The pointer is compared as well as the id, so a record whose entity was destroyed does not
  // match.
  return m && m->entity.get() == &entity;
}

void EntityManager::OnDeath(HitEntity& enemy) {
  HitEntity* killer = enemy.LastHitOwner.get();
  const Human* hero = Player();
  // killer is tested first, otherwise a death without a killer would equal a missing hero and
  // count as the hero's kill.
  const bool byHero = killer && killer == hero;
  if (byHero && Factions::IFactionRelations::Resolve(hero->Faction, enemy.Faction) !=
                    Factions::Relations::Friendly) {
    if (auto* levels = IKillExperience::Current())
      levels->AddExperience(enemy.ExperienceForAKill, /*useVIPmult=*/true);
  }
  // Raised for friendly victims too, which earn no experience. Listeners run before the move
  // below, so they still find the enemy among the living.
  if (byHero) PlayerKillEvent(&enemy);
  killedEntities.insertOrAssign(enemy.instanceId(), &enemy);
  enemies.erase(enemy.instanceId());
}

bool EntityManager::EntityWasKilled(const HitEntity& entity) const {
  const vg::Ref<HitEntity>* killed = killedEntities.find(entity.instanceId());
  return killed && killed->get() == &entity;
}

bool EntityManager::EntityWasKilled(vg::SceneObject& entity) {
  for (const auto& [id, ref] : killedEntities)
    if (const HitEntity* e = ref.get(); e && IsUnder(e->object(), entity)) return true;
  return false;
}

void EntityManager::OverallAlarm(HitEntity& disturber, HitEntity* victim, vg::Vec3 position,
                                 float range, bool melee) {
  OverallAlarm(&disturber, victim, position, range, melee);
}

void EntityManager::OverallAlarm(HitEntity* disturber, HitEntity* victim, vg::Vec3 position,
                                 float range, bool melee) {
  if (!disturber) return;
  const float now = vg::Time::time();
  const int64_t id = disturber->instanceId();
  Caller* caller = overallCallers.find(id);
  if (!caller || !caller->entity) {
    // The back-dated time lets a new disturber's first alarm through: at 10 s it stores 8, and 10
    // < 8 + 2 is false.
    caller = &overallCallers.insertOrAssign(id, Caller{disturber, now - AlarmWindow});
    // The record goes when the body returns to its pool, so its next use does not inherit the
    // wait. The callback captures the id and not the entity, which could be gone by then.
    if (vg::SceneObject* root = PooledRootOf(disturber->object()))
      PoolManager::Instance().AddBeforeReturnEvent(
          root, PoolManager::PoolEvent([id](vg::SceneObject&) {
            EntityManager::Instance().overallCallers.erase(id);
          }));
  }
  // After an alarm at 10 s, a shot at 11.5 s is dropped and one at 12 s accepted. Melee ignores
  // the window but still restarts it below.
  if (now < caller->lastAlarm + AlarmWindow && !melee) return;

  FindAllClosestNPCs(position, range, /*onPlayerSignlineOnly=*/true, alarmed_);
  for (const FoundNpc& found : alarmed_) {
    if (found.entity == disturber) continue;
    // Cowards and police react whoever was hurt; the others need a victim their faction is
    // friendly to.
    if (found.npc->IsCoward() || found.entity->Faction == Factions::Faction::Police)
      found.npc->OnStatusAlarm(disturber);
    if (victim && found.entity != victim &&
        Factions::IFactionRelations::Resolve(found.entity->Faction, victim->Faction) ==
            Factions::Relations::Friendly)
      found.npc->OnStatusAlarm(disturber);
  }
  // Looked up again: an alarmed NPC may have registered someone meanwhile.
  if (Caller* again = overallCallers.find(id)) again->lastAlarm = now;
}

void EntityManager::SingleAlarm(HitEntity* disturber, HitEntity* victim) {
  if (!disturber || !victim) return;
  // Tells the victim alone, with no range, sight or time limit.
  if (auto* npc = dynamic_cast<IStatusNpc*>(victim)) npc->OnStatusAlarm(disturber);
}

void EntityManager::FindAllClosestNPCs(vg::Vec3 p, float radius, bool onPlayerSignlineOnly,
                                       std::vector<FoundNpc>& out) {
  out.clear();
  const PlayerManager* sight = onPlayerSignlineOnly ? PlayerManager::Instance() : nullptr;
  if (onPlayerSignlineOnly && !sight) return;  // no hero, so nobody is on the hero's sight line
  const float radius2 = radius * radius;
  for (const auto& [id, m] : enemies) {
    if (!m.npc) continue;
    // m.npc points into the entity, so it may be used only after this reference proves alive.
    HitEntity* e = m.entity.get();
    if (!e || !e->object().activeInHierarchy() || e->Faction == Factions::Faction::Player) continue;
    if ((e->transform().position() - p).sqrLength() > radius2) continue;
    if (sight && !sight->OnPlayerSignline(*e, radius)) continue;
    out.push_back({e, m.npc});
  }
}

HitEntity* EntityManager::Find(vg::Vec3 pos, float radius, std::string_view ignoreTag) {
  HitEntity* best = nullptr;
  float best2 = radius * radius;
  for (const auto& [id, m] : enemies) {
    HitEntity* e = m.entity.get();
    if (!e || e->object().tag() == ignoreTag) continue;
    const float d2 = (e->transform().position() - pos).sqrLength();
    // Starting from the squared radius and comparing strictly leaves out a member exactly at
    // radius, which FindAllClosestNPCs would include. On a tie the earlier one stays.
    if (d2 < best2) {
      best2 = d2;
      best = e;
    }
  }
  return best;
}

void EntityManager::ReturnToPoolAllEnemiesAroundPoint(vg::Vec3 point, float radius) {
  const float radius2 = radius * radius;
  swept_.clear();
  for (const auto& [id, m] : enemies) {
    HitEntity* e = m.entity.get();
    // Members that are neither an NPC nor swept are left standing.
    if (!e || !e->object().activeInHierarchy() || (!m.npc && !m.swept)) continue;
    if ((e->transform().position() - point).sqrLength() > radius2) continue;
    // An NPC returns its own object; another combatant names the object to return, and a null
    // answer is skipped below.
    swept_.push_back(m.npc ? &e->object() : m.swept->SweptObject());
  }
  // Returned after the walk: a return may register or unregister members.
  if (PoolManager::Exists())
    for (vg::SceneObject* o : swept_)
      if (o) PoolManager::Instance().ReturnToPool(o);
  ReturnAllLivingRagdollsAroundPoint(point, radius);
}

void EntityManager::ReturnAllLivingRagdollsAroundPoint(vg::Vec3 point, float radius) {
  const float radius2 = radius * radius;
  for (const auto& [id, ref] : livingRagdolls) {
    RagdollStatus* r = ref.get();
    if (!r || !r->object().activeInHierarchy()) continue;
    if ((r->transform().position() - point).sqrLength() > radius2) continue;
    // DeInitRagdoll comes 0.2 s later, when this walk is over, so it may unregister the ragdoll
    // without disturbing the loop.
    r->startRoutine(DeInitRagdollSoon(r->wakeUper));
  }
}

void EntityManager::SweepWhenDue() {
  // Amortised: a full sweep once as many registrations came in as members were left by the
  // last one, so the sets stay within twice the living.
  if (++registrationsSinceSweep_ < std::max<size_t>(64, heldAfterSweep_)) return;
  // If the last sweep left 200 records, the 200th registration after it lands here; if it left 10,
  // the 64th does.
  SweepDestroyed();
}

void EntityManager::SweepDestroyed() {
  registrationsSinceSweep_ = 0;
  enemies.eraseIf([](int64_t, const Member& m) { return !m.entity; });
  players.eraseIf([](int64_t, const auto& ref) { return !ref; });
  killedEntities.eraseIf([](int64_t, const auto& ref) { return !ref; });
  livingRagdolls.eraseIf([](int64_t, const auto& ref) { return !ref; });
  overallCallers.eraseIf([](int64_t, const Caller& c) { return !c.entity; });
  // All five tables count towards the next threshold, though only registrations advance the
  // counter; deaths and new callers do not.
  heldAfterSweep_ = enemies.size() + players.size() + killedEntities.size() +
                    livingRagdolls.size() + overallCallers.size();
}

}  // namespace Game::Character::Extras
