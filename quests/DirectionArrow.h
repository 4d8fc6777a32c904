#pragma once
// The 3D arrow over the hero's head that points at the marked quest's target,
// bobbing along its own axis; hidden while there is no target.
#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/math/Vec3.h"

class DirectionArrow : public vg::Component {
  VG_TYPE(DirectionArrow)
 public:
  vg::Vec3 Shift{0.0f, 2.4f, 0.0f};
  float AnimSpeed = 0.4f;          // radians of bob a physics step
  vg::Ref<vg::SceneObject> Model;  // what is hidden without a target
  float animValue = 0.0f;
  vg::Vec3 currShift;

  void start() override;
  void fixedUpdate() override;
  void RefreshShift(vg::Vec3 offset) { currShift = Shift + offset; }
  bool Shown() const { return Model && Model->activeSelf(); }
};
