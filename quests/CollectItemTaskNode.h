/*
 * Holds the editable settings of a collecting task: how many items, of which kind, who drops them
 * and how they are marked.
 */
#pragma once
// Builds a CollectItemsTask.
#include "npc/Faction.h"
#include "quests/QwestPickupType.h"
#include "quests/TaskNode.h"

class CollectItemTaskNode : public TaskNode {
  VG_TYPE(CollectItemTaskNode)
 public:
  int ItemCount = 1;  // >= 1
  ::QwestPickupType QwestPickupType = ::QwestPickupType::Phone;
  // NoneFaction turns off both the kill drops and the kill marks.
  Game::Factions::Faction TagetFaction = Game::Factions::Faction::NoneFaction;
  int MarksCount = 2;
  std::string MarksTypeNPC = "Kill";
  std::string MarksTypePickUp = "Pickup";

  std::unique_ptr<BaseTask> ToPo() override;
};
