#pragma once
// Placeholder clips made in code, so figures, doors and panels move before
// real animation data exists: keyed bone rotations on the HumanRig bones,
// with root motion for the locomotion cycles. A data file of the same name
// under Animations/Clips/ replaces one.
//
// Human: Idle Walk Run Sprint Crouch CrouchWalk Jump Fall Land Climb Swim Fly
// Glide Punch Kick Shoot GetInCar GetOutCar GetUpFromBack GetUpFromChest Die;
// the hero's JumpRise AirFall SwimStroke.
// Props: DoorOpen DoorClose (the object turns 90 degrees about y),
// PanelOpen PanelClose (the object scales up from, and down to, nearly zero).
#include <memory>
#include <vector>

namespace vg {

class AnimationClip;

class ProceduralClips {
 public:
  static std::vector<std::shared_ptr<AnimationClip>> all();
};

}  // namespace vg
