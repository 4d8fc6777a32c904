#pragma once
// On a state that throws a body out of a car: clears "ForceGet" near the end
// of the state, once per entry.
#include "engine/anim/StateMachineBehaviour.h"
#include "engine/core/TypeRegistry.h"

class ForceGetOutReset : public vg::StateMachineBehaviour {
  VG_TYPE(ForceGetOutReset)
 public:
  static constexpr float ResetTime = 0.9f;  // normalised time of the state

  void onStateEnter(vg::Animator& animator, const vg::AnimatorStateInfo& state, int layer) override;
  void onStateUpdate(vg::Animator& animator, const vg::AnimatorStateInfo& state,
                     int layer) override;

  bool Reseted() const { return reseted; }

 private:
  bool reseted = false;
};
