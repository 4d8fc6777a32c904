/*
 * Every physics step the guard compares the height of the guarded body, or of its ragdoll while
 * the body itself is hidden, with KillHeight. A body below it is handed to Rescue, which asks
 * FindRescuePoint for a place and then moves everything that carries the hero's position:
 * transforms, rigidbodies and, for a knocked-down hero, the ragdoll's bones. Speeds are cleared in
 * the same step, so the fall does not go on from the new place.
 */
#include "player/OutOfWorldGuard.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <limits>

#include "core/SectorManager.h"
#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/core/Reflect.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Transform.h"
#include "engine/physics/Physics.h"
#include "engine/physics/RaycastHit.h"
#include "engine/physics/Rigidbody.h"
#include "player/AnimationController.h"
#include "player/Human.h"
#include "player/Player.h"
#include "player/PlayerManager.h"

namespace {
constexpr float kGridMargin = 1.0f;  // metres kept inside the grid's edge

// For the log line only. snprintf cuts a text longer than the buffer short instead of writing past
// it.
std::string Text(vg::Vec3 p) {
  char text[64];
  std::snprintf(text, sizeof text, "(%.1f, %.1f, %.1f)", p.x, p.y, p.z);
  return text;
}
}  // namespace

void OutOfWorldGuard::describe(vg::TypeBuilder<OutOfWorldGuard>& b) {
  b.field("KillHeight", &OutOfWorldGuard::KillHeight)
      .field("StreetPoints", &OutOfWorldGuard::StreetPoints)
      .field("PlaceHeight", &OutOfWorldGuard::PlaceHeight)
      .field("GroundProbeHeight", &OutOfWorldGuard::GroundProbeHeight)
      .field("Target", &OutOfWorldGuard::Target);
}
VG_REGISTER(OutOfWorldGuard, "OutOfWorldGuard")

vg::SceneObject* OutOfWorldGuard::Guarded() const {
  // An explicit Target wins. Otherwise the hero is looked up afresh on each call, so a swapped
  // hero model is followed without any notice.
  if (vg::SceneObject* t = Target.get()) return t;
  if (PlayerManager* manager = PlayerManager::Instance())
    if (::Player* hero = manager->Player()) return &hero->object();
  return nullptr;
}

void OutOfWorldGuard::fixedUpdate() {
  vg::SceneObject* body = Guarded();
  if (!body) return;
  // A knocked-down hero is hidden while his ragdoll falls in his place.
  if (body->activeInHierarchy()) {
    const vg::Vec3 p = body->transform().position();
    if (p.y < KillHeight) Rescue(*body, nullptr, p);
    return;
  }
  // From here on the body is inactive. Without a Human or an active ragdoll there is no falling
  // thing to measure, so nothing happens.
  Human* human = body->getComponent<Human>();
  vg::SceneObject* ragdoll = human ? human->CurrentRagdoll() : nullptr;
  if (!ragdoll || !ragdoll->activeInHierarchy()) return;
  vg::SceneObject* hips = human->GetRagdollHips();
  // The hips are measured because the ragdoll's root need not follow its falling bones; the root
  // stands in when there are no hips.
  const vg::Vec3 p = (hips ? hips : ragdoll)->transform().position();
  if (p.y < KillHeight) Rescue(*body, ragdoll, p);
}

bool OutOfWorldGuard::FindRescuePoint(vg::Vec3 from, vg::Vec3& to) const {
  vg::SceneObject* points = StreetPoints.empty() ? nullptr : vg::engine().find(StreetPoints);
  if (points && points->transform().childCount() > 0) {
    float best = std::numeric_limits<float>::max();
    for (const vg::Transform* point : points->transform().children()) {
      const vg::Vec3 p = point->position();
      // Distance is measured on the ground plane only. The body lies far below every point, and
      // its depth should not influence which one is nearest.
      const float d = std::hypot(p.x - from.x, p.z - from.z);
      if (d < best) {
        best = d;
        to = p + vg::Vec3::up() * PlaceHeight;
      }
    }
    return true;
  }
  if (!SectorManager::Exists()) return false;
  // The nearest place over the grid, clamped by hand: the manager logs
  // every position it is asked about outside its net.
  const SectorManager& grid = SectorManager::Instance();
  const vg::Vec3 start = grid.StartPoint();
  const vg::Vec3 end = grid.EndPoint();
  // With a grid from -500 to 500, a body at x = 730 is looked up at x = 499. std::clamp needs its
  // lower bound not above the upper, so the grid must be at least twice the margin wide on both
  // axes.
  const float x = std::clamp(from.x, start.x + kGridMargin, end.x - kGridMargin);
  const float z = std::clamp(from.z, start.z + kGridMargin, end.z - kGridMargin);
  vg::RaycastHit hit;
  // The ray starts GroundProbeHeight above the grid's plane and is twice as long: with 200 it
  // covers from 200 above to 200 below.
  if (!vg::Physics::raycast({x, start.y + GroundProbeHeight, z}, vg::Vec3::down(), hit,
                            GroundProbeHeight * 2.0f, vg::Physics::kDefaultRaycastLayers,
                            vg::QueryTriggers::Ignore))
    return false;
  to = hit.point + vg::Vec3::up() * PlaceHeight;
  return true;
}

void OutOfWorldGuard::Rescue(vg::SceneObject& body, vg::SceneObject* ragdoll, vg::Vec3 from) {
  vg::Vec3 to;
  if (!FindRescuePoint(from, to)) {
    // A body with nowhere to go stays below KillHeight and comes back here every physics step, so
    // the warning is given once.
    if (!warnedNowhere_)
      vg::log::warning("OutOfWorldGuard: no street point and no sector grid to bring \"" +
                           body.name() + "\" back to",
                       &object());
    warnedNowhere_ = true;
    return;
  }
  ++rescues_;
  vg::log::info("\"" + body.name() + "\" fell out of the world at " + Text(from) +
                    "; back on the street at " + Text(to),
                &object());
  if (ragdoll) {
    // The whole ragdoll is carried over; it wakes up on the street as usual.
    const vg::Vec3 offset = to - from;
    // Root and hips move by the same offset. With hips at (10, -21, 5) and a target of (12, 0.3,
    // 7) the offset is (2, 21.3, 2), which puts the hips exactly on the target.
    ragdoll->transform().setPosition(ragdoll->transform().position() + offset);
    for (vg::Rigidbody* bone : ragdoll->getComponentsInChildren<vg::Rigidbody>(true)) {
      // Each bone's physics body is set to its already moved transform; otherwise the simulation
      // could pull the bone back to where it fell.
      bone->setPosition(bone->object().transform().position());
      bone->setVelocity(vg::Vec3::zero());
      bone->setAngularVelocity(vg::Vec3::zero());
    }
    // The hidden hero moves along, so he and his ragdoll are in the same place.
    body.transform().setPosition(to);
    return;
  }
  if (vg::Rigidbody* rb = body.getComponent<vg::Rigidbody>()) {
    // Both the physics body and the transform are set, so neither restores the old position.
    rb->setPosition(to);
    rb->setVelocity(vg::Vec3::zero());
    rb->setAngularVelocity(vg::Vec3::zero());
  }
  body.transform().setPosition(to);
  // The fall that brought him here must not be felt on the street.
  if (AnimationController* anim = body.getComponent<AnimationController>()) anim->Reset();
}
