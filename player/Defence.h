#pragma once
// Protection per damage kind. A multiplier is the fraction of a hit that is
// absorbed: 0 takes full damage, 1 takes none. Every stored multiplier stays
// within [MinLimit, MaxLimit] and within [0, 1], so no sum or difference of
// defences can absorb more than the hit (which would heal).
#include <vector>

#include "engine/core/TypeRegistry.h"
#include "player/DamageType.h"

namespace vg {
template <class T>
class TypeBuilder;
}

class Defence {
  VG_TYPE(Defence)
 public:
  struct DefencePrimitive {
    VG_TYPE(DefencePrimitive)
   public:
    ::DamageType DamageType = ::DamageType::Instant;
    float DefenceMultiplier = 0.0f;
  };

  std::vector<DefencePrimitive> defencePrimitives;
  float MinLimit = 0.0f;
  float MaxLimit = 1.0f;

  Defence();

  void Init(int capacity);
  // The multiplier of the last entry of that kind; 0 when there is none.
  float GetValue(DamageType type) const;
  // Clamped; overwrites the first entry of that kind or appends one.
  void SetValue(DamageType type, float value);
  void Set(const Defence& other);
  void Add(const Defence& other);
  void Sub(const Defence& other);

  friend Defence operator+(const Defence& a, const Defence& b);
  friend Defence operator-(const Defence& a, const Defence& b);
  friend Defence operator*(const Defence& a, float f);

 private:
  void Combine(const Defence& other, float sign);
};
