/*
 * Forwards a smash request to the current controller, provided the smart one is active and the
 * body has a status.
 */
#include "npc/HumanoidNPC.h"

#include "engine/core/Log.h"
#include "engine/core/Reflect.h"
#include "npc/BaseControllerNPC.h"
#include "npc/BaseStatusNPC.h"
#include "npc/ISmartNpcBrain.h"

void HumanoidNPC::describe(vg::TypeBuilder<HumanoidNPC>& b) {
  b.inherit<BaseNPC>();
  b.method("Smash", &HumanoidNPC::Smash);
}
VG_REGISTER(HumanoidNPC, "HumanoidNPC")

void HumanoidNPC::Smash() {
  if (currentControllerType != NPCControllerType::Smart) return;
  // The cast gives null both for a missing controller and for one that does not implement
  // ISmartNpcBrain.
  auto* smart = dynamic_cast<ISmartNpcBrain*>(currentNpcController.get());
  BaseStatusNPC* status = StatusNpc.get();
  if (!smart || !status) return;
  vg::log::error("Smash", &object());
  smart->Smash(*status, object());
}
