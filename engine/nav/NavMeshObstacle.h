#pragma once
// A box cut out of the navigation mesh while enabled (a vehicle an AI is
// driving, a roadblock). Moving it re-cuts the touched tiles once it has
// moved more than moveThreshold.
#include "engine/core/Component.h"
#include "engine/math/Geometry.h"

namespace vg {

class NavMesh;

class NavMeshObstacle : public Component {
  VG_TYPE(NavMeshObstacle)
 public:
  Vec3 size = Vec3::one();
  Vec3 center = Vec3::zero();
  bool carving = true;
  float moveThreshold = 0.1f;

  void onEnable() override;
  void onDisable() override;
  void lateUpdate() override;

  // World bounds of the carved box (the rotated box's axis-aligned hull).
  Bounds worldBounds() const;
  Bounds carvedBounds() const { return carved_; }

 private:
  friend class NavMesh;
  NavMesh* nav_ = nullptr;
  Bounds carved_;
};

}  // namespace vg
