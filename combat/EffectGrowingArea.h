#pragma once
// An effect area whose sphere trigger starts at MinRadius (or MaxRadius) on
// every activation and grows (or, with a negative rate, shrinks) by
// GrowPerSecond while it is within [MinRadius, MaxRadius]; once outside it stays.
#include "combat/EffectArea.h"

namespace vg {
class SphereCollider;
}

class EffectGrowingArea : public EffectArea {
  VG_TYPE(EffectGrowingArea)
 public:
  bool DebugLog_EGArea = false;
  float MinRadius = 1.0f;
  float MaxRadius = 1.0f;
  float GrowPerSecond = 0.0f;  // metres per second
  bool StartFromMin = true;

  void awake() override;
  void fixedUpdate() override;
  void Activate() override;
  using EffectArea::Activate;

  void SetAreaRadius(float radius);
  float CurrentRadius() const { return currRadius; }

 protected:
  float defaultRadius = 1.0f;
  float currRadius = 1.0f;
  vg::Ref<vg::SphereCollider> sphereTriggerCollider;
};
