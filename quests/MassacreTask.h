#pragma once
// Kill a number of people (vehicles do not count). While it runs no other task
// starts its dialog; at the last kill the police forget the hero. A forced
// weapon is lent to the hero's slot of its kind for the task's length: in hand,
// endless ammunition, the set locked, never stored; his own comes back at the end.
#include "engine/core/Event.h"
#include "engine/core/Object.h"
#include "quests/BaseTask.h"

class WeaponController;

class MassacreTask : public BaseTask {
 public:
  int WeaponItemID = 0;  // a weapon forced into the hero's hands, 0 for none
  int RequiredVictimsCount = 50;
  int currVictimsCount = 0;
  int defaultWeaponID = 0;
  std::string MarksTypeNPC = "Kill";
  int MarksCount = 5;
  vg::Ref<vg::SceneObject> searchGo;

  ~MassacreTask() override;
  void TaskStart() override;
  void Finished() override;
  std::string TaskStatus() const override;
  const char* KindName() const override { return "MassacreTask"; }

  void CheckForComplite(HitEntity* enemy);
  // The slot the forced weapon holds, -1 while none is lent.
  int ForcedSlot() const { return forcedController ? forcedSlot : -1; }

 private:
  void Unsubscribe();
  void ForceWeapon();
  void ReturnWeapon();
  vg::Ref<WeaponController> forcedController;
  int forcedSlot = -1;
  vg::ListenerId killListener = 0;
};
