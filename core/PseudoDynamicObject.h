#pragma once
// A street prop that stands still without a body until something hits it
// hard enough; then it gets a body and flies. Stashing its sector takes the
// body away and puts the prop back where it stood.
#include "core/IStashable.h"
#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/math/Quat.h"
#include "engine/math/Vec3.h"

namespace vg {
class Animation;
class Rigidbody;
}  // namespace vg
class PdoConfiguration;

class PseudoDynamicObject : public vg::Component, public IStashable {
  VG_TYPE(PseudoDynamicObject)
 public:
  vg::Ref<PdoConfiguration> m_Config;

  void awake() override;
  void onEnable() override;
  void onDisable() override;
  void onCollisionEnter(const vg::Collision& collision) override;

  // Makes the prop physical (its body only once) and pushes it: force as an
  // impulse, direction as an angular impulse.
  void ReplaceOnDynamic(const vg::Vec3& force, const vg::Vec3& direction);

  bool IsStreetProp() const override { return true; }
  bool AlreadyDynamic() const { return alreadyDynamic; }
  vg::Rigidbody* OwnRigidbody() const { return ownRigidbody.get(); }
  const vg::Vec3& InitialPosition() const { return initialPosition; }

 private:
  void StopAnimation();

  vg::Ref<vg::Animation> m_Animation;
  vg::Vec3 initialPosition = vg::Vec3::zero();
  vg::Quat initialRotation = vg::Quat::identity();
  vg::Ref<vg::Rigidbody> ownRigidbody;
  bool alreadyDynamic = false;
};
