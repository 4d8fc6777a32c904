/*
 * Ties the left-hand IK of a character to a gun. Enabling finds the handler, switches its IK on
 * and copies its hand and hint targets; each update moves those targets onto the gun, and
 * disabling switches the IK off.
 */
#include "combat/IKPointOnGun.h"

#include "combat/ShootinIKHandler.h"
#include "engine/core/Engine.h"
#include "engine/core/Reflect.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Transform.h"

namespace IKanimations {

void IKPointOnGun::describe(vg::TypeBuilder<IKPointOnGun>& b) {
  b.field("IKHandler", &IKPointOnGun::IKHandler)
      .field("LeftHandTargetOnPlayer", &IKPointOnGun::LeftHandTargetOnPlayer)
      .field("LeftHandHintOnWeapon", &IKPointOnGun::LeftHandHintOnWeapon)
      .field("LeftHandHintOnPlayer", &IKPointOnGun::LeftHandHintOnPlayer);
}

void IKPointOnGun::onEnable() {
  // Looked up again on each enable, so a handler set beforehand in the field is replaced.
  IKHandler = vg::engine().findObjectOfType<ShootinIKHandler>();
  ShootinIKHandler* handler = IKHandler.get();
  if (!handler) return;
  handler->DoIKAnimation = true;
  LeftHandTargetOnPlayer = handler->leftIKHandTarget;
  LeftHandHintOnPlayer = handler->leftIKHandHint;
}

void IKPointOnGun::update() {
  if (vg::SceneObject* target = LeftHandTargetOnPlayer.get())
    target->transform().setPosition(transform().position());
  // The hint needs both ends; without either one, only the hand target follows the gun.
  vg::SceneObject* hintOnWeapon = LeftHandHintOnWeapon.get();
  vg::SceneObject* hintOnPlayer = LeftHandHintOnPlayer.get();
  if (hintOnWeapon && hintOnPlayer)
    hintOnPlayer->transform().setPosition(hintOnWeapon->transform().position());
}

void IKPointOnGun::onDisable() {
  if (ShootinIKHandler* handler = IKHandler.get()) handler->DoIKAnimation = false;
}

}  // namespace IKanimations
VG_REGISTER(IKanimations::IKPointOnGun, "IKPointOnGun")
