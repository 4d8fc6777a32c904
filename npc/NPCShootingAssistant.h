#pragma once
// Sits on the NPC animator's shooting state: one shot per pass through the
// state (the weapon's own delay limits the rate), played at the weapon's pace.
#include "engine/anim/StateMachineBehaviour.h"
#include "engine/core/Object.h"
#include "engine/core/TypeRegistry.h"

class SmartHumanoidWeaponController;

class NPCShootingAssistant : public vg::StateMachineBehaviour {
  VG_TYPE(NPCShootingAssistant)
 public:
  static constexpr float RearmTime = 0.9f;  // share of the state after which the next shot arms

  void onStateEnter(vg::Animator& animator, const vg::AnimatorStateInfo& state, int layer) override;
  void onStateUpdate(vg::Animator& animator, const vg::AnimatorStateInfo& state,
                     int layer) override;

 private:
  vg::Ref<SmartHumanoidWeaponController> weaponController;
  bool shooted = false;
};
