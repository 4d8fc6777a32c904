#pragma once
#include "engine/physics/Collider.h"

namespace vg {

class CapsuleCollider : public Collider {
  VG_TYPE(CapsuleCollider)
 public:
  float radius = 0.5f;
  float height = 2.0f;  // end to end, caps included; never less than 2 x radius
  int direction = 1;    // axis: 0 x, 1 y, 2 z
  Vec3 center = Vec3::zero();

  void setRadius(float r);
  void setHeight(float h);
  void setDirection(int axis);
  void setCenter(Vec3 c);

  btCollisionShape* buildShape(Vec3 scale) const override;
  bool shapeKey(Vec3 scale, ShapeKey& key) const override;
  const Vec3* centerField() const override { return &center; }
  bool containsLocal(Vec3 local, Vec3 scale) const override;

 private:
  void scaled(Vec3 scale, float& r, float& half) const;
};

}  // namespace vg
