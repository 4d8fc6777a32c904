/*
 * Applies a turn step by adding it to the local Euler y angle, writing x and z back as read.
 */
#include "controls_camera/No.h"

#include "engine/core/Reflect.h"

namespace Game::Character::CameraEffects {

void No::describe(vg::TypeBuilder<No>& b) { b.inherit<HeadTurnEffect>(); }
VG_REGISTER(No, "Game.Character.CameraEffects.No")

void No::Turn(vg::Transform& t, float delta) {
  vg::Vec3 euler = t.localEulerAngles();
  euler.y += delta;
  t.setLocalEulerAngles(euler);
}

}  // namespace Game::Character::CameraEffects
