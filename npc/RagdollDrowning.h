#pragma once
// Keeps a drowned ragdoll floating at the water surface until the hero looks
// away, then returns it to the pool.
#include "engine/core/Component.h"
#include "engine/core/Object.h"

namespace vg {
class Rigidbody;
class SceneObject;
class Transform;
}  // namespace vg

class RagdollDrowning : public vg::Component {
  VG_TYPE(RagdollDrowning)
 public:
  float waterHight = 0.0f;
  vg::Ref<vg::Rigidbody> hips;
  bool isInit = false;

  static constexpr float BuoyancyForce = 1100.0f;    // newtons per metre under the surface
  static constexpr float MaxHorizontalSpeed = 0.5f;  // m/s, drifting

  void fixedUpdate() override;
  void Init(vg::Transform& hipsBone, float hight);

 private:
  bool InPlayerSight() const;
  bool IsHeroRagdoll() const;
  // The pooled ragdoll this floats in; the hero's own ragdoll has none.
  vg::Ref<vg::SceneObject> pooledRoot;
};
