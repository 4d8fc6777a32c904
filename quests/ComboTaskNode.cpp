/*
 * Checks the combo settings and builds a ComboTask, provided a combo source is registered at build
 * time.
 */
#include "quests/ComboTaskNode.h"

#include "engine/core/Reflect.h"
#include "quests/ComboTask.h"

void ComboTaskNode::describe(vg::TypeBuilder<ComboTaskNode>& b) {
  b.inherit<TaskNode>();
  b.field("WeaponDependent", &ComboTaskNode::WeaponDependent)
      .field("RequiredWeapon", &ComboTaskNode::RequiredWeapon)
      .field("RequiredComboCount", &ComboTaskNode::RequiredComboCount);
}
VG_REGISTER(ComboTaskNode, "ComboTaskNode")

std::unique_ptr<BaseTask> ComboTaskNode::ToPo() {
  // The best combo starts at 0 and is compared after it has risen, so a requirement of 0 could not
  // be met.
  if (RequiredComboCount < 1) Fail("RequiredComboCount is " + std::to_string(RequiredComboCount));
  // Without a source the task would have nothing to listen to and its quest could not be
  // completed.
  if (!IComboEvents::Current()) throw HeldBack("kill combos are not in the game yet");
  auto task = std::make_unique<ComboTask>();
  ToPoBase(*task);
  task->WeaponDependent = WeaponDependent;
  task->RequiredWeapon = RequiredWeapon;
  task->RequiredComboCount = RequiredComboCount;
  return task;
}
