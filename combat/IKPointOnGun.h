#pragma once
// The left-hand point on a gun model: while the gun is shown it switches the
// hero's ShootinIKHandler on and keeps the hand target (and the elbow hint)
// on the gun.
#include "engine/core/Component.h"
#include "engine/core/Object.h"

class ShootinIKHandler;

namespace IKanimations {

class IKPointOnGun : public vg::Component {
  VG_TYPE(IKPointOnGun)
 public:
  vg::Ref<ShootinIKHandler> IKHandler;
  vg::Ref<vg::SceneObject> LeftHandTargetOnPlayer;
  vg::Ref<vg::SceneObject> LeftHandHintOnWeapon;
  vg::Ref<vg::SceneObject> LeftHandHintOnPlayer;

  void onEnable() override;
  void update() override;
  void onDisable() override;
};

}  // namespace IKanimations
