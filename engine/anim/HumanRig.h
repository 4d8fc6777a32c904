#pragma once
// The humanoid bone tree the game's figures share: "metarig" with "hips",
// "spine", "chest", "neck", "head", "shoulder.L/R", "upper_arm.L/R",
// "forearm.L/R", "hand.L/R", "thigh.L/R", "shin.L/R", "foot.L/R", "toe.L/R".
// Bones start unrotated; limbs hang along -y, the figure faces +z. Each bone
// can carry a primitive placeholder ("<bone>_geo", a child scene object with a
// MeshRenderer) so a figure reads as a person, grouped into body slots that
// clothes replace. The template resources/Templates/HumanRig.json holds the
// same tree.
#include <string>
#include <string_view>
#include <vector>

#include "engine/math/Vec3.h"

namespace vg {

class SceneObject;
class Transform;

struct RigBone {
  const char* name;
  const char* parent;  // null for metarig
  Vec3 offset;         // local position under the parent
  Vec3 size;           // placeholder box, centred half way to the first child
  const char* slot;    // body slot of its placeholder: Head Torso Arms Hands Legs Feet
};

class HumanRig {
 public:
  static constexpr float kHipsHeight = 0.95f;
  static const std::vector<RigBone>& bones();
  // Builds the tree under parent and returns metarig. geometry adds the
  // placeholder renderers.
  static SceneObject* build(SceneObject& parent, bool geometry = true);
  // The placeholder objects of one body slot, for clothes to hide or swap.
  static std::vector<SceneObject*> slot(SceneObject& root, std::string_view slot);
  // The tree's data form (an object entry as ObjectLoader reads it).
  static std::string templateJson(bool geometry = true);
};

}  // namespace vg
