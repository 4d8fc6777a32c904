#pragma once
// Builds a joint-linked ragdoll on a bone tree: every listed bone gets a
// Rigidbody, a capsule, box or sphere collider and (except the root bone) a
// CharacterJoint to its nearest listed ancestor.
#include <string>
#include <vector>

#include "engine/math/Vec3.h"

namespace vg {

class Transform;
class Rigidbody;

struct RagdollBone {
  std::string path;  // from the rig root, "hips/spine"
  enum class Shape { Capsule, Box, Sphere } shape = Shape::Capsule;
  float mass = 5.0f;
  float radius = 0.1f;      // capsule, sphere
  float length = 0.4f;      // capsule: along direction
  int direction = 1;        // capsule axis
  Vec3 size{0.3f, 0.3f, 0.2f};  // box
  Vec3 center = Vec3::zero();
  float twistLow = -20.0f, twistHigh = 20.0f, swing = 30.0f;
  Vec3 axis = Vec3::right();
};

struct Ragdoll {
  std::vector<Rigidbody*> bodies;  // in bone order; null where a bone path was not found

  static Ragdoll build(Transform& rigRoot, const std::vector<RagdollBone>& bones, int layer = -1);
  // Switches every bone between animated (kinematic) and simulated.
  void setKinematic(bool kinematic) const;
};

}  // namespace vg
