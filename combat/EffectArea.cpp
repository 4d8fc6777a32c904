/*
 * Tracks which colliders are inside a trigger volume while the area is active. Activate enables
 * the trigger, collects what already overlaps it and starts the visual effect; trigger events then
 * keep the list current. Deactivate undoes this, called from outside, by the duration check in
 * fixedUpdate or by disabling an area that has no duration. Subclasses build on the shared
 * affectedColliders list.
 */
#include "combat/EffectArea.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <string>

#include "combat/BaseFX.h"
#include "engine/core/Log.h"
#include "engine/core/Reflect.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/CapsuleCollider.h"
#include "engine/physics/Physics.h"
#include "engine/physics/SphereCollider.h"
#include "player/HitEntity.h"

void EffectArea::describe(vg::TypeBuilder<EffectArea>& b) {
  b.field("DebugLog", &EffectArea::DebugLog)
      .field("TriggerCollider", &EffectArea::TriggerCollider)
      .field("EffectDuration", &EffectArea::EffectDuration)
      .field("AffectedLayers", &EffectArea::AffectedLayers)
      .field("VisualEffects", &EffectArea::VisualEffects);
}
VG_REGISTER(EffectArea, "EffectArea")

void EffectArea::awake() {
  if (!TriggerCollider) TriggerCollider = object().getComponent<vg::Collider>();
  if (vg::Collider* trigger = TriggerCollider.get()) {
    trigger->setTrigger(true);
    // The trigger stays off until Activate, so the area gathers nothing before it starts.
    trigger->setEnabled(false);
  }
  // The visual learns the duration now and starts with the area.
  if (BaseFX* fx = VisualEffects.get()) fx->EffectDuration = std::max(0.0f, EffectDuration);
}

void EffectArea::onEnable() {
  // Only an area without a duration starts by itself; a timed one waits for a call to Activate.
  if (EffectDuration < MinEffectDuration) Activate();
}

void EffectArea::onDisable() {
  if (EffectDuration < MinEffectDuration) Deactivate();
}

void EffectArea::Activate() {
  if (effectIsActive) return;
  effectIsActive = true;
  activationTime = vg::Time::time();
  if (vg::Collider* trigger = TriggerCollider.get()) {
    trigger->setEnabled(true);
    // Collected before StartEffect and the visual, so the list is already filled when a
    // StartEffect override reads it.
    CheckTrigger(*trigger);
  }
  StartEffect();
  if (BaseFX* fx = VisualEffects.get()) fx->StartEffect();
}

void EffectArea::Activate(HitEntity* initiator) {
  // Stored first, so that code run during activation can already ask for the initiator.
  areaInitiator = initiator;
  Activate();
}

void EffectArea::Deactivate() {
  if (vg::Collider* trigger = TriggerCollider.get()) trigger->setEnabled(false);
  affectedColliders.clear();
  // The trigger and the list are reset in any case, but the stop hooks run only for an area that
  // was active. The flag is cleared before them, so a nested Deactivate does not run them twice.
  const bool wasActive = effectIsActive;
  effectIsActive = false;
  if (!wasActive) return;
  StopEffect();
  if (BaseFX* fx = VisualEffects.get()) fx->StopEffect();
}

void EffectArea::fixedUpdate() {
  if (!effectIsActive || EffectDuration < MinEffectDuration) return;
  if (vg::Time::time() - activationTime >= EffectDuration) Deactivate();
}

void EffectArea::StartEffect() {
  if (!DebugLog) return;
  std::string names = "EffectArea " + object().name() + " holds:";
  for (const vg::Collider* c : affectedColliders) names += " " + c->object().name();
  vg::log::info(names, &object());
}

bool EffectArea::Affects(const vg::Collider& c) const {
  // AffectedLayers holds one bit per layer: a mask of 8 includes layer 3, since 8 shifted right by
  // 3 is 1. Layers must be within 0 to 31 for this shift.
  if (!((AffectedLayers >> c.object().layer()) & 1u)) return false;
  return std::find(ignoreColliders.begin(), ignoreColliders.end(), &c) == ignoreColliders.end();
}

void EffectArea::AddCollider(vg::Collider& c) {
  if (!Affects(c)) return;
  // The overlap query and the trigger's enter event can both report the same collider, while an
  // exit should remove it entirely.
  if (std::find(affectedColliders.begin(), affectedColliders.end(), &c) != affectedColliders.end())
    return;
  affectedColliders.push_back(&c);
}

void EffectArea::onTriggerEnter(vg::Collider& other) {
  AddCollider(other);
}

void EffectArea::onTriggerExit(vg::Collider& other) {
  std::erase(affectedColliders, &other);
}

void EffectArea::SetIgnorable(std::span<vg::Collider* const> colliders) {
  // Applies to later additions only; colliders already in the list are not removed.
  ignoreColliders.assign(colliders.begin(), colliders.end());
}

namespace {

// A sphere or capsule has one radius, so the largest axis scale is used. Mirrored objects have
// negative scales, hence the absolute values: (1, -3, 2) gives 3.
float LargestScale(const vg::Transform& t) {
  const vg::Vec3 s = t.lossyScale();
  return std::max({std::fabs(s.x), std::fabs(s.y), std::fabs(s.z)});
}

// Maps a capsule's direction number to a world axis: 0 is right, 2 is forward, anything else is
// up.
vg::Vec3 Axis(const vg::Transform& t, int direction) {
  switch (direction) {
    case 0:
      return t.right();
    case 2:
      return t.forward();
    default:
      return t.up();
  }
}

}  // namespace

// Repeats the sensor's shape as a physics query, in world space. Other triggers are left out of
// the result, and each find still passes through AddCollider with its layer and ignore checks.
void EffectArea::CheckTrigger(vg::Collider& sensor) {
  std::vector<vg::Collider*> found;
  const vg::Transform& t = sensor.transform();
  constexpr auto triggers = vg::QueryTriggers::Ignore;
  if (auto* sphere = dynamic_cast<vg::SphereCollider*>(&sensor)) {
    found = vg::Physics::overlapSphere(sensor.shapePosition(), sphere->radius * LargestScale(t),
                                       AffectedLayers, triggers);
  } else if (auto* box = dynamic_cast<vg::BoxCollider*>(&sensor)) {
    const vg::Vec3 s = t.lossyScale();
    // The query takes half extents: a size of 2 at scale -3 gives 3.
    const vg::Vec3 half{std::fabs(box->size.x * s.x) * 0.5f, std::fabs(box->size.y * s.y) * 0.5f,
                        std::fabs(box->size.z * s.z) * 0.5f};
    found = vg::Physics::overlapBox(sensor.shapePosition(), half, sensor.shapeRotation(),
                                    AffectedLayers, triggers);
  } else if (auto* capsule = dynamic_cast<vg::CapsuleCollider*>(&sensor)) {
    const float scale = LargestScale(t);
    const float radius = capsule->radius * scale;
    // Distance from the centre to each end sphere's centre. Height 2 and radius 0.5 at scale 2
    // give a radius of 1 and a half of 2 - 1 = 1. A capsule shorter than its diameter gets 0 and
    // is queried as a sphere.
    const float half = std::max(0.0f, capsule->height * scale * 0.5f - radius);
    const vg::Vec3 axis = Axis(t, capsule->direction);
    const vg::Vec3 centre = sensor.shapePosition();
    found = vg::Physics::overlapCapsule(centre + axis * half, centre - axis * half, radius,
                                        AffectedLayers, triggers);
  } else {
    // Other shapes are approximated by a sphere of radius 1 around the area's own position,
    // whatever their real size.
    found = vg::Physics::overlapSphere(transform().position(), 1.0f, AffectedLayers, triggers);
  }
  for (vg::Collider* c : found)
    if (c != &sensor) AddCollider(*c);
}
