/*
 * Ties a brain to the body it controls: Init stores the body and puts this brain's state machine
 * on its animator, and DeInit drops the link without touching the animator.
 */
#include "npc/BaseControllerNPC.h"

#include "engine/anim/Animator.h"
#include "engine/core/Reflect.h"
#include "npc/BaseNPC.h"

void BaseControllerNPC::describe(vg::TypeBuilder<BaseControllerNPC>& b) {
  b.field("AnimatorWithController", &BaseControllerNPC::AnimatorWithController);
}
VG_REGISTER(BaseControllerNPC, "BaseControllerNPC")

void BaseControllerNPC::Init(BaseNPC& controlledNPC) {
  CurrentControlledNpc = &controlledNPC;
  IsInited = true;
  if (AnimatorWithController.empty()) return;
  // An animator that already runs this controller is left alone.
  if (vg::Animator* animator = controlledNPC.NPCAnimator.get())
    if (animator->Controller != AnimatorWithController)
      animator->setController(AnimatorWithController);
}

void BaseControllerNPC::DeInit() {
  CurrentControlledNpc = nullptr;
  IsInited = false;
}
