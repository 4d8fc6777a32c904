/*
 * Exposes a model's bone links and brain settings to reflection and, when the component wakes,
 * fills the bone links that are still empty.
 */
#include "npc/SpecificNPCLinks.h"

#include "engine/anim/PoseUtils.h"
#include "engine/core/Reflect.h"
#include "engine/core/SceneObject.h"
#include "engine/physics/Collider.h"

void SpecificNPCLinks::describe(vg::TypeBuilder<SpecificNPCLinks>& b) {
  b.field("Hips", &SpecificNPCLinks::Hips)
      .field("Head", &SpecificNPCLinks::Head)
      .field("LeftHand", &SpecificNPCLinks::LeftHand)
      .field("RightHand", &SpecificNPCLinks::RightHand)
      .field("ModelColliders", &SpecificNPCLinks::ModelColliders)
      .field("UsingWeapons", &SpecificNPCLinks::UsingWeapons)
      .field("SmartActionType", &SpecificNPCLinks::SmartActionType)
      .field("SmartSprintTime", &SpecificNPCLinks::SmartSprintTime);
}
VG_REGISTER(SpecificNPCLinks, "SpecificNPCLinks")

void SpecificNPCLinks::awake() {
  auto find = [this](vg::Ref<vg::SceneObject>& link, const char* bone) {
    // A link set beforehand wins over the name search. When the rig has no bone of that name the
    // link stays empty, so code that reads it has to test it first.
    if (link) return;
    if (vg::Transform* t = vg::PoseUtils::findBone(transform(), bone)) link = &t->object();
  };
  find(Hips, "hips");
  find(Head, "head");
  find(LeftHand, "hand.L");
  find(RightHand, "hand.R");
}
