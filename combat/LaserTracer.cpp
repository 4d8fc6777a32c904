/*
 * Draws a gun's beam after each attack and empties it a moment later. awake subscribes ShootLaser
 * to the gun's AfterAttackEvent; ShootLaser has DrawBeam build the points from the muzzle and the
 * gun's last hit, and update clears them once LifeTime has passed. The line object is fetched for
 * the first beam, reused for later ones and given up on disable.
 */
#include "combat/LaserTracer.h"

#include <algorithm>
#include <cmath>

#include "combat/RangedWeapon.h"
#include "core/PoolManager.h"
#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/core/Reflect.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/math/Random.h"
#include "engine/render/LineRenderer.h"

void LaserTracer::describe(vg::TypeBuilder<LaserTracer>& b) {
  b.field("LaserPrefab", &LaserTracer::LaserPrefab)
      .field("SegmentLength", &LaserTracer::SegmentLength)
      .field("LaserScatter", &LaserTracer::LaserScatter)
      .field("LifeTime", &LaserTracer::LifeTime);
  b.method("ShootLaser", &LaserTracer::ShootLaser);
}
VG_REGISTER(LaserTracer, "LaserTracer")

void LaserTracer::awake() {
  currentRangedWeapon = object().getComponent<RangedWeapon>();
  if (!currentRangedWeapon) {
    vg::log::error("LaserTracer " + object().name() + ": no RangedWeapon on the object",
                   &object());
    return;
  }
  currentRangedWeapon->AfterAttackEvent.add([this](Weapon*) { ShootLaser(); }, *this);
}

void LaserTracer::ShootLaser() {
  if (!currentRangedWeapon) return;
  DrawBeam(currentLaser, currentRangedWeapon->MuzzleTransform());
  lastLaserTime = vg::Time::time();
}

void LaserTracer::DrawBeam(vg::Ref<vg::LineRenderer>& line, const vg::Transform& from) {
  // Written as a negation so that NaN is caught too. The field itself is corrected, because the
  // length is divided by it below.
  if (!(SegmentLength > 0.0f)) {
    if (!warned_) {
      warned_ = true;
      vg::log::warning("LaserTracer on " + object().name() + ": SegmentLength " +
                           std::to_string(SegmentLength) + " is not above 0; set to 1",
                       &object());
    }
    SegmentLength = 1.0f;
  }
  if (!line) {
    vg::SceneObject* prefab = LaserPrefab.get();
    if (!prefab) return;
    vg::SceneObject* made = PoolManager::Exists() ? PoolManager::Instance().GetFromPool(*prefab)
                                                  : vg::engine().instantiate(*prefab);
    line = made ? made->getComponentInChildren<vg::LineRenderer>(true) : nullptr;
    if (!line) return;
  }
  const RangedWeapon& gun = *currentRangedWeapon;
  const vg::Vec3 start = from.position();
  const vg::Vec3 direction = gun.LastHitDirectionVector.normalized();
  // A last hit position of exactly zero is read as a miss.
  const float length = gun.LastHitPosition == vg::Vec3::zero()
                           ? MissLength
                           : vg::distance(start, gun.LastHitPosition);
  const float n = length / SegmentLength;
  // Counts the points between the two ends. A 3.5 m beam with 1 m segments gives n = 3.5 and 3
  // inner points, at 1, 2 and 3 m; a beam of zero length would give -1 and is clamped to 0.
  const int inner = std::clamp(static_cast<int>(std::ceil(n)) - 1, 0, MaxPoints - 2);
  // When the clamp has cut the count, the inner points are spread over the whole beam instead. At
  // 1000 m with 1 m segments there are 510 of them, about 1.96 m apart.
  const float step = inner + 1 >= n ? SegmentLength : length / static_cast<float>(inner + 1);
  const vg::Vec3 right = from.right();
  const vg::Vec3 up = from.up();
  // The point list is reused, so a steady stream of shots allocates nothing.
  std::vector<vg::Vec3>& points = line->positions;
  points.resize(static_cast<size_t>(inner) + 2);
  points[0] = start;
  // Only the inner points are scattered, sideways and upward independently; the two ends stay on
  // the straight line.
  for (int i = 1; i <= inner; ++i)
    points[static_cast<size_t>(i)] =
        start + direction * (static_cast<float>(i) * step) +
        right * vg::Random::range(-LaserScatter, LaserScatter) +
        up * vg::Random::range(-LaserScatter, LaserScatter);
  points.back() = start + direction * length;
}

void LaserTracer::update() {
  // The count test keeps an already emptied line from being cleared again on each update.
  if (currentLaser && currentLaser->positionCount() > 0 &&
      vg::Time::time() - lastLaserTime > LifeTime)
    currentLaser->setPositionCount(0);
}

void LaserTracer::Release(vg::Ref<vg::LineRenderer>& line) {
  if (!line) return;
  // Emptied first, so the line does not carry an old beam into its next use.
  line->setPositionCount(0);
  vg::SceneObject& o = line->object();
  // The object is destroyed when there is no pool or the pool does not take it back.
  if (!(PoolManager::Exists() && PoolManager::Instance().ReturnToPool(&o))) vg::engine().destroy(&o);
  // With the reference empty, the next DrawBeam fetches a line again.
  line.reset();
}

void LaserTracer::onDisable() {
  Release(currentLaser);
}
