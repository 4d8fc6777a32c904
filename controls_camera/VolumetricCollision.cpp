/*
 * Casts a ring of rays from the orbit point towards the camera, merges the hits of all rays into
 * one list sorted by distance, and lets EvaluateHits choose the camera distance from it. The ray
 * and hit buffers are members reused by each Process call.
 */
#include "controls_camera/VolumetricCollision.h"

#include <algorithm>
#include <string>

#include "controls_camera/Config.h"
#include "engine/core/Log.h"
#include "engine/math/Quat.h"
#include "engine/physics/Physics.h"

namespace Game::Character::CollisionSystem {

VolumetricCollision::VolumetricCollision(Config::Config& config) : ViewCollision(config) {
  for (vg::Ray& ray : rays) ray.origin = ray.direction = vg::Vec3::zero();
  // Up to 10 rays with 10 hits each fit in these 100 slots, so casting need not grow the vector.
  hits.reserve(MaxRays * rayHits.size());
}

float VolumetricCollision::Process(vg::Vec3 p, vg::Vec3 dir, float distance) {
  const float tolerance = config.GetFloat("RaycastTolerance");
  const vg::Vec2 cone = config.GetVector2("ConeRadius");
  int segments = static_cast<int>(config.GetFloat("ConeSegments"));
  // The cap keeps rays[k] within the array. Each excessive value is logged when it first appears,
  // not on every call.
  if (segments > MaxRays) {
    if (reportedSegments != segments)
      vg::log::error("CollisionConfig: ConeSegments " + std::to_string(segments) + " is above the " +
                     std::to_string(MaxRays) + " rays of the volumetric cast; " + std::to_string(MaxRays) +
                     " are cast");
    reportedSegments = segments;
    segments = MaxRays;
  }
  const vg::Vec3 camera = p - dir * distance;
  // The ring is built in the view's own frame: a unit side vector turned
  // about the view direction, so every ray runs from near the orbit point to
  // near the camera whatever the heading.
  vg::Vec3 side = vg::cross(dir, vg::Vec3::up()).normalized();
  // Looking straight up or down makes the cross product with up vanish, so forward supplies the
  // side vector instead.
  if (side == vg::Vec3::zero()) side = vg::cross(dir, vg::Vec3::forward()).normalized();
  float length = 0.0f;
  for (int k = 0; k < segments; ++k) {
    const vg::Quat q = vg::Quat::angleAxis(static_cast<float>(k) / static_cast<float>(segments) * 360.0f, dir);
    const vg::Vec3 start = p + q * (side * cone.x);
    const vg::Vec3 end = camera + q * (side * cone.y);
    rays[k] = vg::Ray(start, end - start);
    // All rays share one length, since the ring offsets differ only by a turn about dir, so the
    // last value serves the casts below.
    length = (end - start).length();
  }
  hits.clear();
  for (int k = 0; k < segments; ++k) {
    if (rays[k].direction == vg::Vec3::zero()) continue;
    const int count = vg::Physics::raycastNonAlloc(rays[k].origin, rays[k].direction, rayHits, tolerance + length,
                                                   vg::Physics::kDefaultRaycastLayers, vg::QueryTriggers::Ignore);
    hits.insert(hits.end(), rayHits.begin(), rayHits.begin() + count);
  }
  // Hits were appended ray by ray, but EvaluateHits stops at the first blocking one and so needs a
  // single order across all rays.
  std::sort(hits.begin(), hits.end(),
            [](const vg::RaycastHit& a, const vg::RaycastHit& b) { return a.distance < b.distance; });
  return EvaluateHits(hits, tolerance + 0.5f, distance);
}

}  // namespace Game::Character::CollisionSystem
