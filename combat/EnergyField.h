#pragma once
// A deadly energy wall: whatever entity touches it (trigger or contact) takes
// twice its health in energy damage, which kills it unless its defence or
// immortality saves it.
#include "engine/core/Component.h"

namespace vg {
class Collider;
class SceneObject;
}  // namespace vg

class EnergyField : public vg::Component {
  VG_TYPE(EnergyField)
 public:
  void onTriggerEnter(vg::Collider& other) override;
  void onCollisionEnter(const vg::Collision& collision) override;

 private:
  static void Zap(vg::SceneObject* object);
};
