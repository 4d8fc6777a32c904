#pragma once
// Sits on the animator's melee states: on the first update of each entry it
// opens the blow's damage window through the weapon controller. The blow is
// the animator integer "Melee".
#include "engine/anim/StateMachineBehaviour.h"
#include "engine/core/TypeRegistry.h"

class WeaponController;

class MeleeHitAssistant : public vg::StateMachineBehaviour {
  VG_TYPE(MeleeHitAssistant)
 public:
  bool DebugLog = false;

  void onStateEnter(vg::Animator& animator, const vg::AnimatorStateInfo& state, int layer) override;
  void onStateUpdate(vg::Animator& animator, const vg::AnimatorStateInfo& state,
                     int layer) override;

 private:
  WeaponController* weaponController = nullptr;
  int attackState = -1;
  bool done = true;
};
