#pragma once
// The hero's prepared ragdoll: one hidden copy of the hero's ragdoll template,
// made by the hero assembly. PlayerManager implements it (found in the loaded
// scenes); until one exists a knocked-down hero takes a pooled copy of its
// Ragdoll template like any other body.
namespace vg {
class SceneObject;
}

class IPlayerRagdollSource {
 public:
  virtual ~IPlayerRagdollSource() = default;
  // Null while the assembly has not made it.
  virtual vg::SceneObject* PlayerRagdoll() = 0;
};
