/*
 * Enabling hands the box to the NavMesh service; each late update then measures its present world
 * bounds against carved_, which is only read here, and reports a change to nav_.
 */
#include "engine/nav/NavMeshObstacle.h"

#include <cmath>

#include "engine/core/Engine.h"
#include "engine/core/Reflect.h"
#include "engine/nav/NavMesh.h"

namespace vg {

void NavMeshObstacle::describe(TypeBuilder<NavMeshObstacle>& b) {
  b.field("size", &NavMeshObstacle::size)
      .field("center", &NavMeshObstacle::center)
      .field("carving", &NavMeshObstacle::carving)
      .field("moveThreshold", &NavMeshObstacle::moveThreshold);
}
VG_REGISTER(NavMeshObstacle, "NavMeshObstacle")

void NavMeshObstacle::onEnable() { engine().service<NavMesh>().addObstacle(this); }
void NavMeshObstacle::onDisable() {
  if (nav_) nav_->removeObstacle(this);
}

Bounds NavMeshObstacle::worldBounds() const {
  const Transform& t = transform();
  const Vec3 half = scale(size, t.lossyScale()) * 0.5f;
  const Quat r = t.rotation();
  const Vec3 c = t.transformPoint(center);
  Bounds b(c, Vec3::zero());
  // The bits of i pick the signs: i = 5 gives +x, -y, +z.
  for (int i = 0; i < 8; ++i) b.encapsulate(c + r * Vec3{i & 1 ? half.x : -half.x, i & 2 ? half.y : -half.y, i & 4 ? half.z : -half.z});
  return b;
}

void NavMeshObstacle::lateUpdate() {
  if (!nav_) return;
  const Bounds now = worldBounds();
  // Measured from the carved bounds, not last frame's, so slow creep adds up: at 0.1, steps of
  // 0.04 report on the third. Turning shows in the extents.
  if (distance(now.center, carved_.center) > moveThreshold || distance(now.extents, carved_.extents) > moveThreshold)
    nav_->obstacleChanged(this);
}

}  // namespace vg
