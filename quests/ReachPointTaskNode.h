#pragma once
// Builds a ReachPointTask. The point is PointPath (a scene path such as
// "City/Points/QuestPoint3"), else PointPosition, else the node itself.
#include "quests/TaskNode.h"

class ReachPointTaskNode : public TaskNode {
  VG_TYPE(ReachPointTaskNode)
 public:
  vg::Ref<vg::SceneObject> PointPosition;
  std::string PointPath;
  float AdditionalPointRadius = 0.0f;  // >= 0

  std::unique_ptr<BaseTask> ToPo() override;
};
