#pragma once
// Bone-tree helpers: find a bone by name anywhere below a root, and copy a
// pose between two trees that share bone names (model to ragdoll and back).
#include <string_view>

namespace vg {

class Transform;

class PoseUtils {
 public:
  // Depth first, the root included; null when none.
  static Transform* findBone(Transform& root, std::string_view name);
  // For every bone under `to` whose name a bone under `from` has: world
  // position, world rotation and local scale. Returns the bones copied.
  static int copyPose(Transform& from, Transform& to);
};

}  // namespace vg
