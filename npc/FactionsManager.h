#pragma once
// Answers whether one side may attack another, keeps the hero's standing with
// each faction and counts the hero's crimes against people the police
// protect: a crime lowers the police standing (and its friends') by 1, and 20 s
// after the last one it warms back by 0.5 a second of game time.
#include <memory>
#include <stdexcept>
#include <string>
#include <unordered_set>

#include "core/SlowUpdateProc.h"
#include "engine/core/Component.h"
#include "npc/IPoliceAttention.h"
#include "npc/RelationManager.h"
#include "player/IFactionRelations.h"

class HitEntity;

namespace Game::Factions {

class FactionsManager : public vg::Component, public IFactionRelations, public IPoliceAttention {
  VG_TYPE(FactionsManager)
 public:
  // Designer fields.
  std::string m_RelationManager = "Config/Relations";  // text resource with the default tables
  std::string m_RelationChangeEvent =
      "RelationChange";  // shared event raised on a change; empty: none

  static constexpr const char* PlayerRelationsFactionsArrayName = "PlayerRelationsFactions";
  static constexpr const char* PlayerRelationsValuesArrayName = "PlayerRelationsValues";
  static constexpr float PolliceAttentionTime = 20.0f;
  static constexpr float PoliceRelationWarmingValue = 0.5f;
  static constexpr float CoolingPeriod = 1.0f;

  class NotInitialized : public std::runtime_error {
   public:
    NotInitialized() : std::runtime_error("FactionsManager is not initialized") {}
  };
  // Throws NotInitialized when none is in the scene.
  static FactionsManager& Instance();
  static bool Exists() { return instance_ != nullptr; }

  void awake() override;
  void fixedUpdate() override;
  void onDestroy() override;

  Relations GetRelations(Faction entityFaction, Faction targetFaction) const override;
  Relations GetPlayerRelations(Faction f);
  float GetPlayerRelationsValue(Faction f);
  float GetPlayerRelationNormalized(Faction f);
  Relations GetNPCRelations(Faction a, Faction b);
  // Police attention in whole stars.
  int PoliceStars() const;

  void ChangePlayerRelations(Faction f, float delta);
  void ChangePlayerRelations(Faction f, Relations relations) override;
  void ChangeFriendlyFactionsRelation(Faction root, float delta);
  void ChangeFriendlyFactionsRelation(Faction root, Relations relations);
  void SetDefalutFriendlyFactionsRelation(Faction root) override;

  // The hero hit a person: a crime once per victim (again after the victim's
  // pooled body is reused) when the police protect the victim's faction.
  void PlayerAttackHuman(HitEntity& victim) override;
  void CommitedACrime() override;
  void ResetPoliceRelations();

  void SavePlayerRelations();
  void LoadPlayerRelations();
  static void ClearPlayerRelations();

  RelationManager& RelationTables() { return *relations_; }
  const RelationManager& RelationTables() const { return *relations_; }
  float LastCrimeTime() const { return lastCrimeTime; }

 private:
  void CoolDown();
  void RaiseChange();
  template <class Change>
  void ForEachFriendOf(Faction root, Change change);

  // The pair lookup appends missing pairs, also for const questions.
  std::unique_ptr<RelationManager> relations_ = std::make_unique<RelationManager>();
  std::unordered_set<int64_t> victimsList;  // instance ids of victims already counted
  std::unique_ptr<SlowUpdateProc> slowUpdateProc;
  float lastCrimeTime = 0.0f;

  static inline FactionsManager* instance_ = nullptr;
};

}  // namespace Game::Factions
