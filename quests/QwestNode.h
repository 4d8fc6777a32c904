#pragma once
// A quest of the layout: its children are its task nodes (in order) and its
// follow-up quest nodes. The start point is StartPointPath (a scene path such
// as "City/Points/QuestStart1"), else StartPosition, else the node itself.
#include <memory>
#include <string>

#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "quests/Qwest.h"
#include "quests/UniversalReward.h"

class QwestNode : public vg::Component {
  VG_TYPE(QwestNode)
 public:
  std::string QwestTitle;
  UniversalReward Rewards;
  bool ShowQwestCompletePanel = true;
  float TimerValue = 0.0f;  // seconds, >= 0; > 0 makes a timed quest
  bool RepeatableQuest = false;
  std::string StartDialog;
  std::string EndDialog;
  vg::Ref<vg::SceneObject> StartPosition;
  std::string StartPointPath;
  float AdditionalPointRadius = 0.0f;  // >= 0
  bool IsDebug = false;

  // Throws TaskNode::LayoutError naming the fault.
  std::unique_ptr<Qwest> ToPo();
};
