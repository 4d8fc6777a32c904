/*
 * Answers relation queries from the tables in relations_ and turns the hero's attacks into changes
 * of standing. Changes made during play go through the two ChangePlayerRelations overloads, which
 * write the table and then raise the shared change event. PlayerAttackHuman filters victims and
 * leads to CommitedACrime, whose time stamp holds back CoolDown, run periodically from
 * fixedUpdate. Saved standings are two parallel arrays, matched by index when they are loaded in
 * awake.
 */
#include "npc/FactionsManager.h"

#include <cmath>
#include <cstdio>
#include <vector>

#include "core/BaseProfile.h"
#include "core/PoolManager.h"
#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/core/Reflect.h"
#include "engine/core/Resources.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Time.h"
#include "npc/GameEvent.h"
#include "player/HitEntity.h"

namespace Game::Factions {

void FactionsManager::describe(vg::TypeBuilder<FactionsManager>& b) {
  b.field("m_RelationManager", &FactionsManager::m_RelationManager)
      .field("m_RelationChangeEvent", &FactionsManager::m_RelationChangeEvent);
  b.method("ResetPoliceRelations", &FactionsManager::ResetPoliceRelations)
      .method("CommitedACrime", &FactionsManager::CommitedACrime)
      .method("SavePlayerRelations", &FactionsManager::SavePlayerRelations);
}
VG_REGISTER(FactionsManager, "FactionsManager")

namespace {

// A new game clears the stored standings with the rest of the progress; registered at
// process start and again by every manager, so a menu-only run clears them too.
void RegisterClearer() {
  BaseProfile::RegisterProgressClearer(BaseProfile::ProgressClearer::PlayerRelations,
                                       &FactionsManager::ClearPlayerRelations);
}
// The comma expression runs the registration during static initialization; the bool only gives it
// a place to happen.
[[maybe_unused]] const bool clearerRegistered = (RegisterClearer(), true);

void StoredEntryError(const char* key, int index, const char* why) {
  char line[200];
  std::snprintf(line, sizeof line, "Stored relation %s[%d] skipped: %s", key, index, why);
  vg::log::error(line);
}

// The taken pool instance that holds o, else null.
vg::SceneObject* PooledRootOf(vg::SceneObject& o) {
  if (!PoolManager::Exists()) return nullptr;
  const PoolManager& pool = PoolManager::Instance();
  // Starts at the object itself and climbs through its parents, because the pool tracks the taken
  // root while the caller may hold a child of it.
  for (vg::Transform* t = &o.transform(); t; t = t->parent())
    if (pool.IsTaken(&t->object())) return &t->object();
  return nullptr;
}

}  // namespace

FactionsManager& FactionsManager::Instance() {
  if (!instance_) throw NotInitialized();
  return *instance_;
}

void FactionsManager::awake() {
  instance_ = this;
  IFactionRelations::Register(this);
  IPoliceAttention::Register(this);
  RegisterClearer();
  // CoolDown adds a fixed step on each call, so the warming speed depends on this period as well
  // as on PoliceRelationWarmingValue.
  slowUpdateProc = std::make_unique<SlowUpdateProc>([this] { CoolDown(); }, CoolingPeriod);
  // A missing resource is logged but does not stop the start-up; an empty name means no tables are
  // wanted and stays silent.
  if (auto text = vg::engine().resources().readText(m_RelationManager))
    relations_->LoadDefaults(*text, m_RelationManager);
  else if (!m_RelationManager.empty())
    vg::log::error("FactionsManager: relation tables \"" + m_RelationManager + "\" not found",
                   &object());
  relations_->OnEnable();
  // The order matters: stored standings go over the default tables, and the police reset comes
  // last, so a stored bad standing with the police does not outlive a load.
  LoadPlayerRelations();
  ResetPoliceRelations();
}

void FactionsManager::fixedUpdate() {
  slowUpdateProc->ProceedOnFixedUpdate();
}

void FactionsManager::onDestroy() {
  relations_->OnDisable();
  IFactionRelations::Unregister(this);
  IPoliceAttention::Unregister(this);
  // If another manager has awakened since, instance_ already points to it and must survive the
  // destruction of this one.
  if (instance_ == this) instance_ = nullptr;
}

Relations FactionsManager::GetRelations(Faction a, Faction b) const {
  // Tested before equality, so two entities without a faction are Neutral to each other and not
  // Friendly.
  if (a == Faction::NoneFaction || b == Faction::NoneFaction) return Relations::Neutral;
  if (a == b) return Relations::Friendly;
  // The hero's standing is kept once per faction, so the answer is the same whichever side the
  // hero is on.
  if (a == Faction::Player) return relations_->GetPlayerRelations(b).CurrentRelations();
  if (b == Faction::Player) return relations_->GetPlayerRelations(a).CurrentRelations();
  return relations_->GetNpcRelations(a, b);
}

Relations FactionsManager::GetPlayerRelations(Faction f) {
  return relations_->GetPlayerRelations(f).CurrentRelations();
}

float FactionsManager::GetPlayerRelationsValue(Faction f) {
  return relations_->GetPlayerRelations(f).RelationValue;
}

// A standing equal to the friendly threshold gives 1; the quotient is not clamped here.
float FactionsManager::GetPlayerRelationNormalized(Faction f) {
  return GetPlayerRelationsValue(f) / PlayerRelations::FriendlyRelationsTreshold;
}

Relations FactionsManager::GetNPCRelations(Faction a, Faction b) {
  return relations_->GetNpcRelations(a, b);
}

int FactionsManager::PoliceStars() const {
  return PlayerRelations::Stars(relations_->GetPlayerRelation(Faction::Police));
}

// The event is looked up by name at each raise, so a changed name takes effect at once. Without
// the empty check, Named would create an event with an empty name.
void FactionsManager::RaiseChange() {
  if (!m_RelationChangeEvent.empty()) Events::GameEvent::Named(m_RelationChangeEvent).Raise();
}

// The event comes after the write, so a listener that reads the standing gets the new value. It is
// raised even when delta is 0.
void FactionsManager::ChangePlayerRelations(Faction f, float delta) {
  relations_->GetPlayerRelations(f).ChangeRelationValue(delta);
  RaiseChange();
}

void FactionsManager::ChangePlayerRelations(Faction f, Relations relations) {
  relations_->GetPlayerRelations(f).SetCurrentRelations(relations);
  RaiseChange();
}

template <class Change>
void FactionsManager::ForEachFriendOf(Faction root, Change change) {
  // By index: a change never adds pairs, but the walk stays safe if one did.
  for (int i = 0; i < relations_->CountNPCRelations(); ++i) {
    // A copy, so r stays valid if the callback makes the table grow.
    const NpcRelations r = relations_->GetNPCRelation(i);
    // A pair of root with itself is skipped, or root would be handed out as its own friend and
    // CommitedACrime would lower the police twice.
    if (r.TheirRelations != Relations::Friendly || r.FirstFaction == r.SecondFaction) continue;
    Faction other;
    if (r.FirstFaction == root)
      other = r.SecondFaction;
    else if (r.SecondFaction == root)
      other = r.FirstFaction;
    else
      continue;
    if (other == Faction::NoneFaction) continue;
    change(other);
  }
}

// Each friend raises the change event separately: a crime with two police friends raises it three
// times, once for the police and twice here.
void FactionsManager::ChangeFriendlyFactionsRelation(Faction root, float delta) {
  ForEachFriendOf(root, [&](Faction other) { ChangePlayerRelations(other, delta); });
}

void FactionsManager::ChangeFriendlyFactionsRelation(Faction root, Relations relations) {
  ForEachFriendOf(root, [&](Faction other) { ChangePlayerRelations(other, relations); });
}

void FactionsManager::SetDefalutFriendlyFactionsRelation(Faction root) {
  ForEachFriendOf(root, [&](Faction other) {
    // Passes the distance back to the default as a delta: with a default of 2 and a current value
    // of -1.5 it is 3.5.
    ChangePlayerRelations(
        other, relations_->GetPlayerDefaultRelation(other) - GetPlayerRelationsValue(other));
  });
}

void FactionsManager::PlayerAttackHuman(HitEntity& victim) {
  const int64_t id = victim.instanceId();
  // Further hits on the same victim end here and do not refresh lastCrimeTime either.
  if (victimsList.contains(id)) return;
  if (relations_->GetNpcRelations(victim.Faction, Faction::Police) != Relations::Friendly) return;
  // Recorded only after the faction test, so an unprotected victim is tested again at the next
  // hit. The id of a victim outside the pool stays for the life of this manager.
  victimsList.insert(id);
  CommitedACrime();
  // A pooled person counts again once its body is reused.
  if (vg::SceneObject* root = PooledRootOf(victim.object()))
    PoolManager::Instance().AddBeforeReturnEvent(root,
                                                 PoolManager::PoolEvent([id](vg::SceneObject&) {
                                                   // The callback goes through instance_ and captures
                                                   // just the id, since this manager may be gone by the
                                                   // time the body returns.
                                                   if (instance_) instance_->victimsList.erase(id);
                                                 }));
}

void FactionsManager::CommitedACrime() {
  // Hostile is the floor for crimes: once there, neither the police nor their friends drop
  // further.
  if (GetPlayerRelations(Faction::Police) != Relations::Hostile) {
    ChangePlayerRelations(Faction::Police, -1.0f);
    ChangeFriendlyFactionsRelation(Faction::Police, -1.0f);
  }
  // Stamped even when the police are already hostile, so each crime restarts the wait: after
  // crimes at 100 s and 110 s, warming can begin only past 130 s.
  lastCrimeTime = vg::Time::time();
}

void FactionsManager::CoolDown() {
  if (vg::Time::time() <= lastCrimeTime + PolliceAttentionTime) return;
  // Warming ends once the police value is no longer negative, so from -1 it takes two steps,
  // through -0.5 to 0.
  if (GetPlayerRelationsValue(Faction::Police) >= 0.0f) return;
  ChangePlayerRelations(Faction::Police, PoliceRelationWarmingValue);
  // Friends follow the police value, not their own: a friend lowered from 2 to 1 by one crime gets
  // the same two steps and is back at 2.
  ChangeFriendlyFactionsRelation(Faction::Police, PoliceRelationWarmingValue);
}

// The police go to Neutral whatever their default is, while their friends go back to their own
// defaults.
void FactionsManager::ResetPoliceRelations() {
  ChangePlayerRelations(Faction::Police, Relations::Neutral);
  SetDefalutFriendlyFactionsRelation(Faction::Police);
}

void FactionsManager::SavePlayerRelations() {
  std::vector<int> factions;
  std::vector<float> values;
  relations_->SavePlayerRelations(factions, values);
  // The scope covers both arrays because they only make sense together: value i belongs to faction
  // i.
  BaseProfile::FlushScope together;
  BaseProfile::StoreArray(factions, PlayerRelationsFactionsArrayName);
  BaseProfile::StoreArray(values, PlayerRelationsValuesArrayName);
}

void FactionsManager::LoadPlayerRelations() {
  const int count =
      BaseProfile::ResolveOrHeal<int>(BaseProfile::LengthKey(PlayerRelationsFactionsArrayName), 0);
  // Nothing stored, or a length healed to 0, leaves the default tables as they are.
  if (count <= 0) return;
  const int valueCount =
      BaseProfile::ResolveOrHeal<int>(BaseProfile::LengthKey(PlayerRelationsValuesArrayName), 0);
  if (valueCount != count) {
    char line[200];
    std::snprintf(line, sizeof line,
                  "Stored relation %s holds %d values for %d factions: the factions without a "
                  "value keep their defaults",
                  PlayerRelationsValuesArrayName, valueCount, count);
    vg::log::error(line);
  }
  // Each entry is checked on its own, so one damaged pair costs only itself.
  std::vector<int> factions;
  std::vector<float> values;
  // Stops at the shorter array: with 5 factions and 3 values, entries 0 to 2 are read and the last
  // two factions keep their defaults.
  for (int i = 0; i < count && i < valueCount; ++i) {
    int faction = 0;
    float value = 0.0f;
    try {
      faction =
          BaseProfile::GetValue<int>(BaseProfile::ElementKey(PlayerRelationsFactionsArrayName, i));
    } catch (const std::exception&) {
      StoredEntryError(PlayerRelationsFactionsArrayName, i, "no faction number stored");
      continue;
    }
    // Checked before the number is handed on as a faction.
    if (!IsKnownFaction(faction)) {
      StoredEntryError(PlayerRelationsFactionsArrayName, i, "unknown faction");
      continue;
    }
    try {
      value =
          BaseProfile::GetValue<float>(BaseProfile::ElementKey(PlayerRelationsValuesArrayName, i));
    } catch (const std::exception&) {
      StoredEntryError(PlayerRelationsValuesArrayName, i, "no number stored");
      continue;
    }
    // A NaN standing would stay NaN under every later delta, and no comparison with it would hold.
    if (!std::isfinite(value)) {
      StoredEntryError(PlayerRelationsValuesArrayName, i, "not a finite number");
      continue;
    }
    // Both vectors grow only after both halves passed, so they stay aligned when an entry is
    // skipped.
    factions.push_back(faction);
    values.push_back(value);
  }
  relations_->LoadPlayerRalationVariables(factions, values);
}

// Static, so it works without a manager in the scene. It clears the stored arrays only; the tables
// of a living manager keep their values.
void FactionsManager::ClearPlayerRelations() {
  BaseProfile::ClearArray<int>(PlayerRelationsFactionsArrayName);
  BaseProfile::ClearArray<float>(PlayerRelationsValuesArrayName);
}

}  // namespace Game::Factions
