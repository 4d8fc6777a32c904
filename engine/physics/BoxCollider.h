/*
 * A box collider whose overrides supply its Bullet shape, shape key, centre and inside test.
 */
#pragma once
#include "engine/physics/Collider.h"

namespace vg {

class BoxCollider : public Collider {
  VG_TYPE(BoxCollider)
 public:
  Vec3 size = Vec3::one();  // full size in local units
  Vec3 center = Vec3::zero();

  void setSize(Vec3 s);
  void setCenter(Vec3 c);

  btCollisionShape* buildShape(Vec3 scale) const override;
  bool shapeKey(Vec3 scale, ShapeKey& key) const override;
  // Points at the live field, so it is valid only while the collider exists.
  const Vec3* centerField() const override { return &center; }
  bool containsLocal(Vec3 local, Vec3 scale) const override;
};

}  // namespace vg
