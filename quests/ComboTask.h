#pragma once
// Reach a kill combo of RequiredComboCount, with one weapon or any.
#include "engine/core/Event.h"
#include "quests/BaseTask.h"
#include "quests/IComboEvents.h"

class ComboTask : public BaseTask {
 public:
  bool WeaponDependent = true;
  int RequiredWeapon = -2;  // a weapon name id; -2 any
  int RequiredComboCount = 10;
  int maxComboAchieved = 0;
  std::string weaponName;

  ~ComboTask() override;
  void TaskStart() override;
  void Finished() override;
  std::string TaskStatus() const override;
  const char* KindName() const override { return "ComboTask"; }
  void CheckForComplite(const ComboInfo& info);

 private:
  void Unsubscribe();
  vg::ListenerId listener = 0;
  vg::Event<const ComboInfo&>* source = nullptr;
};
