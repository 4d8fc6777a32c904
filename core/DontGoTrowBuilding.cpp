#include "core/DontGoTrowBuilding.h"

#include <cmath>

#include "engine/core/Reflect.h"
#include "engine/core/SceneObject.h"
#include "engine/math/Math.h"
#include "engine/math/Random.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Physics.h"

void DontGoTrowBuilding::describe(vg::TypeBuilder<DontGoTrowBuilding>&) {}
VG_REGISTER(DontGoTrowBuilding, "DontGoTrowBuilding")

vg::Vec3 DontGoTrowBuilding::FindExit(const vg::Vec3& start) {
  vg::Random& random = vg::Random::global();
  vg::Vec3 point = start;
  bool anyHit = false;
  vg::Vec3 lastHit = start;
  for (int i = 0; i < MaxAttempts; ++i) {
    const float step = static_cast<float>(random.rangeInt(MinStep, MaxStep + 1));
    const float angle = random.rangeFloat(0.0f, 2.0f * vg::math::pi);
    point += vg::Vec3{std::cos(angle), 0.0f, std::sin(angle)} * step;
    vg::RaycastHit hit;
    if (!vg::Physics::raycast(point + vg::Vec3::up() * RayHeight, vg::Vec3::down(), hit,
                              vg::Physics::kInfinity, vg::Physics::kDefaultRaycastLayers,
                              vg::QueryTriggers::Ignore))
      continue;
    anyHit = true;
    lastHit = hit.point;
    if (hit.layer == GroundLayer) break;
  }
  // Nothing hit at all: there is no ground to stand on, so he stays put.
  return anyHit ? lastHit + vg::Vec3::up() * PlaceHeight : start;
}

void DontGoTrowBuilding::onTriggerEnter(vg::Collider& other) {
  // Only the hero's own body counts: his sensor sphere and other trigger
  // children reach into the walls from the roof or the pavement.
  if (other.isTrigger) return;
  vg::SceneObject* target = &other.object();
  if (target->tag() != "Player") return;
  const vg::Vec3 from = target->transform().position();
  const vg::Vec3 to = FindExit(from);
  if (to != from) target->transform().setPosition(to);
}
