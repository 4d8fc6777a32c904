/*
 * Finds the ground and water heights below the body with a downward ray and merges them with the
 * trigger-based water state of the base class. The work is split: update() casts the ray and
 * stores plain hit data, while CheckSurface(), called from the base class's fixedUpdate(), turns
 * the latest data into flags and heights. awake() casts once so that the first check already has
 * hits to read.
 */
#include "player/SurfaceSensor.h"

#include <algorithm>

#include "engine/core/Reflect.h"
#include "engine/physics/Collider.h"

void SurfaceSensor::describe(vg::TypeBuilder<SurfaceSensor>& b) {
  b.inherit<WaterSensor>();
  b.field("PSS_DebugLog", &SurfaceSensor::PSS_DebugLog)
      .field("SurfaceLayerMask", &SurfaceSensor::SurfaceLayerMask)
      .field("TransformPositionOffset", &SurfaceSensor::TransformPositionOffset)
      .field("CheckingRayLenght", &SurfaceSensor::CheckingRayLenght);
}
VG_REGISTER(SurfaceSensor, "SurfaceSensor")

void SurfaceSensor::awake() {
  WaterSensor::awake();
  CalculateSurfaceRaycastHits();
}

void SurfaceSensor::update() {
  CalculateSurfaceRaycastHits();
}

void SurfaceSensor::CalculateSurfaceRaycastHits() {
  // Triggers are asked for: water volumes are triggers.
  const int count = vg::Physics::raycastNonAlloc(transform().position() + TransformPositionOffset,
                                                 vg::Vec3::down(), hitBuffer_, CheckingRayLenght,
                                                 SurfaceLayerMask, vg::QueryTriggers::Collide);
  hitCount_ = 0;
  for (int i = 0; i < count; ++i) {
    const vg::RaycastHit& hit = hitBuffer_[static_cast<size_t>(i)];
    // waterLayer is -1 while no such layer is known, and then no hit counts as water.
    const bool water = waterLayer >= 0 && hit.layer == waterLayer;
    // Other triggers (sensors, zones) are nothing to stand on.
    if (!water && (!hit.collider || hit.collider->isTrigger)) continue;
    hits_[static_cast<size_t>(hitCount_++)] = {hit.point.y, water};
  }
}

void SurfaceSensor::CheckSurface() {
  // Has to come first: it sets InWater, which the loop and the last line depend on.
  WaterSensor::CheckSurface();
  auto& pack = currSurfaceStatePack;
  pack.AboveGround = false;
  pack.AboveWater = false;
  for (int i = 0; i < hitCount_; ++i) {
    const SurfaceHit& hit = hits_[static_cast<size_t>(i)];
    const float y = hit.y;
    if (hit.water) {
      // While in water the height set by the entered volume stands. Otherwise the highest hit wins
      // whatever the order of hits: surfaces at 1.0 and 2.5 give 2.5.
      if (!pack.InWater) waterHeight = pack.AboveWater ? std::max(waterHeight, y) : y;
      pack.AboveWater = true;
    } else {
      // With no ground hit the previous height stays, so it is current only while AboveGround is
      // true.
      groundHeight = pack.AboveGround ? std::max(groundHeight, y) : y;
      pack.AboveGround = true;
    }
  }
  // The two water flags exclude each other, and being in water wins.
  if (pack.InWater) pack.AboveWater = false;
}
