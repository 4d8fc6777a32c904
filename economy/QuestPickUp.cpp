/*
 * Announces a taken quest item to the in-game log and then to the quests, before the base class
 * finishes the pickup. Either receiver may be absent and is then skipped.
 */
#include "economy/QuestPickUp.h"

#include <string>

#include "core/IInGameLog.h"
#include "engine/core/Reflect.h"

void QuestPickUp::describe(vg::TypeBuilder<QuestPickUp>& b) {
  b.inherit<PickUp>();
#if __has_include("quests/QwestPickupType.h")
  b.field("type", &QuestPickUp::type);
#endif
}
VG_REGISTER(QuestPickUp, "QuestPickUp")

void QuestPickUp::TakePickUp() {
  if (IInGameLog* feed = IInGameLog::Current()) {
    std::string name;
#if __has_include("quests/QwestPickupType.h")
    if (const auto n = vg::enumName(type)) name = *n;
#endif
    // A type without a name is logged by its number, so value 3 reads "3".
    if (name.empty()) name = std::to_string(static_cast<int>(type));
    feed->RegisterNewMessage(MessageType::QuestItem, name);
  }
  if (IQuestPickUpEvents* quests = IQuestPickUpEvents::Current())
    quests->PickedQwestItemEvent(transform().position(), type, RelatedTask);
  PickUp::TakePickUp();
}

void QuestPickUp::DeInit() {
  RelatedTask = nullptr;
  PickUp::DeInit();
}
