#pragma once
// Collect a number of quest items of one kind: taken from quest respawners,
// or dropped by members of TargetFaction whoever kills them. A death starts
// the collecting over from the task before.
#include "engine/core/Object.h"
#include "npc/Faction.h"
#include "quests/BaseTask.h"

class CollectItemsTask : public BaseTask {
 public:
  int InitialCountToCollect = 1;
  QwestPickupType PickupType = QwestPickupType::Phone;
  Game::Factions::Faction TargetFaction = Game::Factions::Faction::NoneFaction;
  int itemsCollected = 0;
  int MarksCount = 2;
  std::string MarksTypeNPC = "Kill";
  std::string MarksTypePickUp = "Pickup";
  vg::Ref<vg::SceneObject> searchGo;

  void TaskStart() override;
  void NpcKilledEvent(vg::Vec3 position, Game::Factions::Faction npcFaction, HitEntity* victim,
                      HitEntity* killer) override;
  void PickedQwestItemEvent(vg::Vec3 position, QwestPickupType pickupType,
                            BaseTask* relatedTask) override;
  void PlayerDeadEvent(DethType kind) override;
  void Finished() override;
  std::string TaskStatus() const override;
  const char* KindName() const override { return "CollectItemsTask"; }
};
