#pragma once
// Keeps a dangling child body close to its parent: matches the reference
// body's velocity when it runs away, and pulls it back when it strays.
#include "engine/core/Component.h"
#include "engine/core/Object.h"

namespace vg {
class Rigidbody;
}

class RigidBodySlowDown : public vg::Component {
  VG_TYPE(RigidBodySlowDown)
 public:
  float MaxSpeed = 3.0f;  // m/s relative to MainRigidbody
  vg::Ref<vg::Rigidbody> MainRigidbody;

  static constexpr float MaxStretch = 1.5f;  // x the starting distance

  void start() override;
  void update() override;

  float StartDistance() const { return StartDistanceToParant; }

 private:
  vg::Ref<vg::Rigidbody> rigidbody;
  vg::Ref<vg::SceneObject> parrantTransform;  // the parent's object, empty once it is gone
  float StartDistanceToParant = 0.0f;
  float distanceToParrant = 0.0f;
};
