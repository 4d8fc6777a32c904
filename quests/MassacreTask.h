#pragma once
// Kill a number of people (vehicles do not count). While it runs no other task
// starts its dialog; at the last kill the police forget the hero.
#include "engine/core/Event.h"
#include "engine/core/Object.h"
#include "quests/BaseTask.h"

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

 private:
  void Unsubscribe();
  vg::ListenerId killListener = 0;
};
