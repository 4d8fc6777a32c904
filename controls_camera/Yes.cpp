/*
 * Supplies the turning step of a HeadTurnEffect by adding the given delta to the transform's x
 * Euler angle.
 */
#include "controls_camera/Yes.h"

#include "engine/core/Reflect.h"

namespace Game::Character::CameraEffects {

void Yes::describe(vg::TypeBuilder<Yes>& b) { b.inherit<HeadTurnEffect>(); }
VG_REGISTER(Yes, "Game.Character.CameraEffects.Yes")

void Yes::Turn(vg::Transform& t, float delta) {
  vg::Vec3 euler = t.eulerAngles();
  euler.x += delta;
  t.setEulerAngles(euler);
}

}  // namespace Game::Character::CameraEffects
