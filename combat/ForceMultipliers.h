#pragma once
// Push factors by the kind of thing pushed, shared by every pusher: the
// explosion reads car, hevyVehicle, human, ragdoll and PDO; the super kick the
// rest.
#include "engine/core/TypeRegistry.h"

namespace vg {
template <class T>
class TypeBuilder;
}

struct ForceMultipliers {
  VG_TYPE(ForceMultipliers)
 public:
  float none = 1.5f;
  float car = 2.0f;
  float motorcycle = 1.5f;
  float human = 5.0f;
  float ragdoll = 5.0f;
  float PDO = 1.5f;
  float hevyVehicle = 0.3f;  // tanks
};
