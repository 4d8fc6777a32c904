#pragma once
// Sits on the NPC animator's melee states: on the first update of each entry it
// opens the blow's damage window through the fighting brain's weapons. The
// blow is the animator integer "Melee".
#include "engine/anim/StateMachineBehaviour.h"
#include "engine/core/Object.h"
#include "engine/core/TypeRegistry.h"

class SmartHumanoidWeaponController;

class NPCMeleeHitAssistant : public vg::StateMachineBehaviour {
  VG_TYPE(NPCMeleeHitAssistant)
 public:
  void onStateEnter(vg::Animator& animator, const vg::AnimatorStateInfo& state, int layer) override;
  void onStateUpdate(vg::Animator& animator, const vg::AnimatorStateInfo& state,
                     int layer) override;

  // The weapons of the body's current fighting brain, or null (shared with the shot timing).
  static SmartHumanoidWeaponController* FindWeaponController(vg::Animator& animator);

 private:
  vg::Ref<SmartHumanoidWeaponController> weaponController;
  int meleeAttackState = -1;
  bool hitted = true;
};
