/*
 * Keeps a group of particle systems scaled to an area's radius. The start collects the systems,
 * chooses the first radius, applies it and marks the effect active; from then on each fixed step
 * checks for the automatic stop and then updates the radius. Size changes all go through
 * SetAreaRadius, which writes the scale to each collected system. ActivateFX returns to the radius
 * chosen at the start.
 */
#include "combat/AreaVFX.h"

#include "core/GameManager.h"
#include "engine/core/Log.h"
#include "engine/core/Reflect.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Time.h"
#include "engine/physics/SphereCollider.h"
#include "engine/render/ParticleSystem.h"

namespace {
constexpr size_t kParticleSystemsCapacity = 10;
}

void AreaVFX::describe(vg::TypeBuilder<AreaVFX>& b) {
  b.inherit<BaseFX>();
  b.field("DebugLog_AreaVFX", &AreaVFX::DebugLog_AreaVFX)
      .field("GameObjects", &AreaVFX::GameObjects)
      .field("ScaleMultiplier", &AreaVFX::ScaleMultiplier)
      .field("SampleCollider", &AreaVFX::SampleCollider)
      .field("MinRadius", &AreaVFX::MinRadius)
      .field("MaxRadius", &AreaVFX::MaxRadius)
      .field("GrowPerSecond", &AreaVFX::GrowPerSecond)
      .field("StartFromMin", &AreaVFX::StartFromMin);
}
VG_REGISTER(AreaVFX, "AreaVFX")

float AreaVFX::SampleRadius() const {
  return SampleCollider ? SampleCollider->radius : 0.0f;
}

void AreaVFX::start() {
  // The collider wins over both bounds. Without one, StartFromMin set to false begins at
  // MaxRadius, which suits a negative GrowPerSecond.
  const float radius = SampleCollider ? SampleRadius() : StartFromMin ? MinRadius : MaxRadius;
  defaultRadius = currRadius = radius;
  particleSystems.clear();
  particleSystems.reserve(kParticleSystemsCapacity);
  for (auto& o : GameObjects)
    if (o)
      if (auto* ps = o->getComponent<vg::ParticleSystem>()) particleSystems.emplace_back(ps);
  if (DebugLog_AreaVFX && GameManager::ShowDebugs)
    vg::log::info("AreaVFX " + object().name() + " started", &object());
  SetAreaRadius(currRadius);
  effectIsActive = true;
}

void AreaVFX::fixedUpdate() {
  if (!effectIsActive) return;
  CheckAutoStop();
  // Tested again because CheckAutoStop may just have ended the effect.
  if (effectIsActive) AutoChangeSize();
}

void AreaVFX::AutoChangeSize() {
  if (SampleCollider) {
    // With bounds 1 and 5 and a growth of 2 per second, a 0.02 s step adds 0.04. Once the radius
    // has passed 5 the test fails and it stays there until ActivateFX resets it.
    currRadius = SampleRadius();
  } else if (GrowPerSecond != 0.0f && MinRadius <= currRadius && currRadius <= MaxRadius) {
    // Tested before the step, so the last step may pass the bound.
    currRadius += GrowPerSecond * vg::Time::deltaTime();
  } else {
    return;
  }
  SetAreaRadius(currRadius);
}

// A multiplier of (1, 0, 2) with radius 3 gives the scale (3, 1, 6).
void AreaVFX::SetAreaRadius(float radius) {
  const auto axis = [radius](float m) { return m == 0.0f ? 1.0f : m * radius; };
  const vg::Vec3 scale{axis(ScaleMultiplier.x), axis(ScaleMultiplier.y), axis(ScaleMultiplier.z)};
  for (auto& ps : particleSystems)
    if (ps) ps->transform().setLocalScale(scale);
}

void AreaVFX::ActivateFX() {
  currRadius = defaultRadius;
  SetAreaRadius(currRadius);
}

void AreaVFX::DeactivateFX() {
  StopParticleSystems();
}

void AreaVFX::StopParticleSystems() {
  // Only non-null systems were collected, so the test is for those that have gone since the start.
  for (auto& ps : particleSystems)
    if (ps) ps->stop();
}

void AreaVFX::StopAndClearParticleSystems() {
  for (auto& ps : particleSystems)
    if (ps) ps->stop(true);
}
