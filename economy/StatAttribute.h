#pragma once
// One stat bonus a worn item carries.
#include "economy/StatsList.h"
#include "engine/core/TypeRegistry.h"

namespace vg {
template <class T>
class TypeBuilder;
}

struct StatAttribute {
  VG_TYPE(StatAttribute)
 public:
  StatsList statType = StatsList::none;
  float value = 0.0f;

  StatsList StatType() const { return statType; }
  float GetStatValue() const { return value; }
};
