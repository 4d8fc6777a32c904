#pragma once
#include "engine/physics/Collider.h"

namespace vg {

class SphereCollider : public Collider {
  VG_TYPE(SphereCollider)
 public:
  float radius = 0.5f;  // scaled by the largest axis of the object's scale
  Vec3 center = Vec3::zero();

  void setRadius(float r);
  void setCenter(Vec3 c);

  btCollisionShape* buildShape(Vec3 scale) const override;
  bool shapeKey(Vec3 scale, ShapeKey& key) const override;
  const Vec3* centerField() const override { return &center; }
  bool containsLocal(Vec3 local, Vec3 scale) const override;
};

}  // namespace vg
