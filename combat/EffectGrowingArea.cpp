/*
 * Drives the radius of an effect area's sphere trigger. awake picks the starting radius, Activate
 * restores it, and fixedUpdate moves it while the area is active. The changes go through
 * SetAreaRadius, which keeps the stored radius and the collider in step.
 */
#include "combat/EffectGrowingArea.h"

#include "engine/core/Reflect.h"
#include "engine/core/Time.h"
#include "engine/physics/SphereCollider.h"

void EffectGrowingArea::describe(vg::TypeBuilder<EffectGrowingArea>& b) {
  b.inherit<EffectArea>();
  b.field("DebugLog_EGArea", &EffectGrowingArea::DebugLog_EGArea)
      .field("MinRadius", &EffectGrowingArea::MinRadius)
      .field("MaxRadius", &EffectGrowingArea::MaxRadius)
      .field("GrowPerSecond", &EffectGrowingArea::GrowPerSecond)
      .field("StartFromMin", &EffectGrowingArea::StartFromMin);
}
VG_REGISTER(EffectGrowingArea, "EffectGrowingArea")

void EffectGrowingArea::awake() {
  EffectArea::awake();
  // A trigger of another shape gives null; the radius is then tracked without resizing anything.
  sphereTriggerCollider = dynamic_cast<vg::SphereCollider*>(TriggerCollider.get());
  defaultRadius = StartFromMin ? MinRadius : MaxRadius;
  SetAreaRadius(defaultRadius);
}

void EffectGrowingArea::Activate() {
  // An area already running keeps the radius it has reached.
  if (IsActive()) return;
  SetAreaRadius(defaultRadius);
  EffectArea::Activate();
}

void EffectGrowingArea::fixedUpdate() {
  EffectArea::fixedUpdate();
  if (!IsActive() || GrowPerSecond == 0.0f) return;
  // Tested before the step, so the last step may cross a bound: with a maximum of 5 and steps of
  // 0.2, 4.9 becomes 5.1 and stays there.
  if (currRadius < MinRadius || currRadius > MaxRadius) return;
  SetAreaRadius(currRadius + GrowPerSecond * vg::Time::deltaTime());
}

void EffectGrowingArea::SetAreaRadius(float radius) {
  currRadius = radius;
  if (vg::SphereCollider* sphere = sphereTriggerCollider.get()) sphere->setRadius(radius);
}
