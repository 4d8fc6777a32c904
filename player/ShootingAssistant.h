#pragma once
// Sits on the animator's shooting states: one shot of the weapon in hand per
// animation cycle, and the state's speed ("ShootSpeed") from the weapon's
// attack delay.
#include "engine/anim/StateMachineBehaviour.h"
#include "engine/core/TypeRegistry.h"

class IWeaponController;

class ShootingAssistant : public vg::StateMachineBehaviour {
  VG_TYPE(ShootingAssistant)
 public:
  static constexpr float RearmTime = 0.9f;  // normalised time of a cycle

  void onStateEnter(vg::Animator& animator, const vg::AnimatorStateInfo& state, int layer) override;
  void onStateUpdate(vg::Animator& animator, const vg::AnimatorStateInfo& state,
                     int layer) override;

  bool Armed() const { return armed; }

 private:
  IWeaponController* weaponController = nullptr;
  bool armed = true;
  float lastCycle = 0.0f;  // whole cycles done when the shot fell
};
