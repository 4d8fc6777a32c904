#pragma once
// Surface response of a collider: friction and bounciness, and how two
// touching surfaces combine theirs. When the two rules differ the stronger
// one wins, in the order Average < Minimum < Multiply < Maximum.
#include <string>

#include "engine/core/TypeRegistry.h"

namespace vg {

template <class T>
class TypeBuilder;

enum class PhysicMaterialCombine { Average = 0, Minimum = 1, Multiply = 2, Maximum = 3 };

struct PhysicMaterial {
  VG_TYPE(PhysicMaterial)
 public:
  std::string name = "Default";
  float dynamicFriction = 0.6f;
  float staticFriction = 0.6f;  // kept for data; the solver uses one friction value
  float bounciness = 0.0f;      // 0..1
  PhysicMaterialCombine frictionCombine = PhysicMaterialCombine::Average;
  PhysicMaterialCombine bounceCombine = PhysicMaterialCombine::Average;

  static float combine(float a, float b, PhysicMaterialCombine ra, PhysicMaterialCombine rb);
};

}  // namespace vg
