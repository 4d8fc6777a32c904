#pragma once
// A quest item picked up, for the quests. The game-event hub implements it and
// registers itself while it lives; with none registered the event reaches nobody.
#include <cstdint>

#include "core/RegisteredService.h"
#include "engine/math/Vec3.h"

#if __has_include("quests/QwestPickupType.h")
#include "quests/QwestPickupType.h"
#else
enum class QwestPickupType : int32_t;  // the quest items' kinds, named by the quests code
#endif

// The quest task a quest item belongs to: set and read by the quests code only.
class BaseTask;

class IQuestPickUpEvents : public RegisteredService<IQuestPickUpEvents> {
 public:
  virtual ~IQuestPickUpEvents() = default;
  virtual void PickedQwestItemEvent(vg::Vec3 position, QwestPickupType pickupType,
                                    BaseTask* relatedTask) = 0;
};
