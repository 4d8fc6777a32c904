#pragma once
// Builds a ComboTask; without the combo manager its quest is held back.
#include "quests/TaskNode.h"

class ComboTaskNode : public TaskNode {
  VG_TYPE(ComboTaskNode)
 public:
  bool WeaponDependent = true;
  int RequiredWeapon = -2;      // a weapon name id; -2 any
  int RequiredComboCount = 10;  // >= 1

  std::unique_ptr<BaseTask> ToPo() override;
};
