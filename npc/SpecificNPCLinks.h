#pragma once
// The bones and settings of one NPC model that the brains need: where the
// weapons go, which colliders are the model's own, how the smart brain acts.
#include <cstdint>
#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/EnumNames.h"
#include "engine/core/Object.h"
#include "engine/core/TemplateRef.h"

namespace vg {
class Collider;
class SceneObject;
}  // namespace vg

class SpecificNPCLinks : public vg::Component {
  VG_TYPE(SpecificNPCLinks)
 public:
  enum class ActionType : int32_t { Coward = 0, Neutral = 1, Agressive = 2 };

  vg::Ref<vg::SceneObject> Hips;
  vg::Ref<vg::SceneObject> Head;
  vg::Ref<vg::SceneObject> LeftHand;
  vg::Ref<vg::SceneObject> RightHand;
  std::vector<vg::Ref<vg::Collider>> ModelColliders;
  // The weapon case the smart brain takes from the pool (a WeaponForSmartHumanoidNPC template);
  // empty: the NPC fights unarmed.
  vg::TemplateRef UsingWeapons;
  ActionType SmartActionType = ActionType::Coward;
  float SmartSprintTime = 3.0f;  // seconds of sprint before the brain slows down

  // Empty bone links are found by the rig's bone names ("hips", "head", "hand.L", "hand.R").
  void awake() override;
};

VG_ENUM(SpecificNPCLinks::ActionType, {"Coward", SpecificNPCLinks::ActionType::Coward},
        {"Neutral", SpecificNPCLinks::ActionType::Neutral},
        {"Agressive", SpecificNPCLinks::ActionType::Agressive})
