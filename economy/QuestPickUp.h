#pragma once
// A quest item: tells the quests, which link it to its task.
#include "economy/IQuestPickUpEvents.h"
#include "economy/PickUp.h"

class QuestPickUp : public PickUp {
  VG_TYPE(QuestPickUp)
 public:
  QwestPickupType type{};
  // Set by the quests code; cleared when the item goes back to the pool.
  BaseTask* RelatedTask = nullptr;

  void TakePickUp() override;
  PickupType Type() const override { return PickupType::QuestItem; }
  void DeInit() override;
};
