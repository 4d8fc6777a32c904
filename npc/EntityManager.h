#pragma once
// The one registry of everything that fights: living combatants, the hero's
// bodies, the killed, and ragdolls that may still get up. It turns a
// disturbance into alarms for the NPCs around it, every death into the hero's
// experience and a kill event, and sweeps an area clean. A plain object made
// at process start (before any HitEntity wakes) and kept to the end; members
// are held weakly and destroyed ones are dropped as the registry goes.
#include <cstdint>
#include <string_view>
#include <vector>

#include "core/IEntityKillRegistry.h"
#include "engine/core/Event.h"
#include "engine/core/IdMap.h"
#include "engine/core/Object.h"
#include "engine/math/Vec3.h"
#include "npc/ILivingRagdollRegistry.h"
#include "player/ICombatantRegistry.h"
#include "player/IEntityRegistry.h"

class HitEntity;
class Human;
class IStatusNpc;
class ISweptCombatant;
class RagdollStatus;

namespace Game::Character::Extras {

class EntityManager : public IEntityRegistry,
                      public ICombatantRegistry,
                      public ILivingRagdollRegistry,
                      public IEntityKillRegistry {
 public:
  using PlayerKill = vg::Event<HitEntity* /*killed*/>;

  static constexpr float AlarmWindow = 2.0f;  // seconds between two accepted non-melee alarms

  // The registry; registered as the default of its four services when first made.
  static EntityManager& Instance();

  PlayerKill PlayerKillEvent;

  // The first registered hero body that is a human, not steered remotely, and still exists.
  Human* Player() const;

  void Register(HitEntity& entity) override;
  void RegisterPlayer(HitEntity& player) override;
  void RegisterLivingRagdoll(RagdollStatus& ragdoll);
  void UnregisterRagdoll(RagdollStatus& ragdoll);
  void AddLivingRagdoll(RagdollStatus& ragdoll) override { RegisterLivingRagdoll(ragdoll); }
  void RemoveLivingRagdoll(RagdollStatus& ragdoll) override { UnregisterRagdoll(ragdoll); }
  void OnDeath(HitEntity& entity) override;
  bool EntityWasKilled(const HitEntity& entity) const;
  // Whether a killed entity lives on entity or under it.
  bool EntityWasKilled(vg::SceneObject& entity) override;

  void OverallAlarm(HitEntity& disturber, HitEntity* victim, vg::Vec3 position, float range,
                    bool melee) override;
  // The same with a victim that may be missing (a shot that hit nobody).
  void OverallAlarm(HitEntity* disturber, HitEntity* victim, vg::Vec3 position, float range,
                    bool melee);
  void SingleAlarm(HitEntity* disturber, HitEntity* victim);

  struct FoundNpc {
    HitEntity* entity;
    IStatusNpc* npc;
  };
  // Active NPC statuses (not of the hero's side) within radius of p, optionally
  // only those on the hero's line of sight; out is cleared first.
  void FindAllClosestNPCs(vg::Vec3 p, float radius, bool onPlayerSignlineOnly,
                          std::vector<FoundNpc>& out);
  // The nearest living member closer than radius whose object is not tagged ignoreTag.
  HitEntity* Find(vg::Vec3 pos, float radius, std::string_view ignoreTag);

  void ReturnToPoolAllEnemiesAroundPoint(vg::Vec3 point, float radius) override;
  void ReturnAllLivingRagdollsAroundPoint(vg::Vec3 point, float radius);

  // Drops every member that was destroyed; also runs by itself as members register.
  void SweepDestroyed();

  // Counts for diagnostics and tests (destroyed members included until swept).
  size_t EnemyCount() const { return enemies.size(); }
  size_t KilledCount() const { return killedEntities.size(); }
  size_t RagdollCount() const { return livingRagdolls.size(); }
  size_t CallerCount() const { return overallCallers.size(); }
  bool IsEnemy(const HitEntity& entity) const;

 private:
  EntityManager() = default;
  void SweepWhenDue();

  struct Member {
    vg::Ref<HitEntity> entity;
    IStatusNpc* npc = nullptr;  // valid while entity lives: the same object
    ISweptCombatant* swept = nullptr;
  };
  struct Caller {
    vg::Ref<HitEntity> entity;
    float lastAlarm = 0.0f;
  };

  // Flat tables: a death or a registration in steady state reuses their slots.
  vg::IdMap<Member> enemies;
  vg::IdMap<vg::Ref<HitEntity>> players;
  vg::IdMap<vg::Ref<HitEntity>> killedEntities;
  vg::IdMap<vg::Ref<RagdollStatus>> livingRagdolls;
  vg::IdMap<Caller> overallCallers;

  std::vector<FoundNpc> alarmed_;
  std::vector<vg::SceneObject*> swept_;
  size_t registrationsSinceSweep_ = 0;
  size_t heldAfterSweep_ = 0;
};

}  // namespace Game::Character::Extras
