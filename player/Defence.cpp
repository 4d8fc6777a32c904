/*
 * Keeps a list of multipliers by damage kind and combines such lists. Set, Combine and the
 * operators write through SetValue, which does the clamping. Limits are therefore updated before
 * the multipliers, since each write is clamped to the limits in force.
 */
#include "player/Defence.h"

#include <algorithm>

#include "engine/core/Reflect.h"
#include "engine/math/Mathf.h"

void Defence::DefencePrimitive::describe(vg::TypeBuilder<DefencePrimitive>& b) {
  b.field("DamageType", &DefencePrimitive::DamageType)
      .field("DefenceMultiplier", &DefencePrimitive::DefenceMultiplier);
}
VG_REGISTER(Defence::DefencePrimitive, "Defence.DefencePrimitive")

void Defence::describe(vg::TypeBuilder<Defence>& b) {
  b.field("defencePrimitives", &Defence::defencePrimitives)
      .field("MinLimit", &Defence::MinLimit)
      .field("MaxLimit", &Defence::MaxLimit);
}
VG_REGISTER(Defence, "Defence")

Defence::Defence() {
  Init(10);
}

// Only reserves room; entries and limits stay as they are.
void Defence::Init(int capacity) {
  defencePrimitives.reserve(static_cast<size_t>(std::max(capacity, 0)));
}

float Defence::GetValue(DamageType type) const {
  for (auto it = defencePrimitives.rbegin(); it != defencePrimitives.rend(); ++it)
    if (it->DamageType == type) return it->DefenceMultiplier;
  return 0.0f;
}

void Defence::SetValue(DamageType type, float value) {
  // Limits outside [0, 1] (summed by Add, or set in data) never let a hit heal.
  const float lo = vg::math::clamp01(MinLimit);
  // std::clamp needs lo <= hi, so limits of 0.8 and 0.5 both become 0.8.
  const float hi = std::max(lo, vg::math::clamp01(MaxLimit));
  value = std::clamp(value, lo, hi);
  for (auto& p : defencePrimitives)
    if (p.DamageType == type) {
      p.DefenceMultiplier = value;
      return;
    }
  defencePrimitives.push_back({type, value});
}

// Kinds that other lacks keep their entry here; the operators get a plain copy because they start
// from an empty Defence.
void Defence::Set(const Defence& other) {
  MinLimit = other.MinLimit;
  MaxLimit = other.MaxLimit;
  for (const auto& p : other.defencePrimitives) SetValue(p.DamageType, p.DefenceMultiplier);
}

void Defence::Combine(const Defence& other, float sign) {
  MinLimit = vg::math::clamp01(MinLimit + other.MinLimit);
  MaxLimit = vg::math::clamp01(MaxLimit + other.MaxLimit);
  // A missing kind counts as 0. With limits 0 and 1, 0.7 plus 0.5 ends at 1, and 0.3 minus 0.5
  // ends at 0.
  for (const auto& p : other.defencePrimitives)
    SetValue(p.DamageType, GetValue(p.DamageType) + sign * p.DefenceMultiplier);
}

void Defence::Add(const Defence& other) {
  Combine(other, 1.0f);
}

void Defence::Sub(const Defence& other) {
  Combine(other, -1.0f);
}

Defence operator+(const Defence& a, const Defence& b) {
  Defence d;
  d.Set(a);
  d.Add(b);
  return d;
}

Defence operator-(const Defence& a, const Defence& b) {
  Defence d;
  d.Set(a);
  d.Sub(b);
  return d;
}

Defence operator*(const Defence& a, float f) {
  Defence d;
  d.Set(a);
  // Each kind already has an entry, so SetValue overwrites and does not append, which could
  // invalidate this loop.
  for (auto& p : d.defencePrimitives) d.SetValue(p.DamageType, p.DefenceMultiplier * f);
  return d;
}
