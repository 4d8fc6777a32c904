/*
 * Reads the named virtual axes and buttons once per call and writes them into the input slots.
 * Look input comes from the right stick or the mouse, movement is corrected for time scale and
 * then filtered, and buttons are copied straight through.
 */
#include "controls_camera/ThirdPersonInput.h"

#include <cfloat>

#include "controls_camera/Controls.h"
#include "controls_camera/CursorLocking.h"
#include "engine/core/Reflect.h"
#include "engine/core/Time.h"
#include "engine/math/Mathf.h"

namespace Game::Character::Input {

using Game::GlobalComponent::Controls;

void ThirdPersonInput::describe(vg::TypeBuilder<ThirdPersonInput>& b) {
  b.inherit<GameInput>();
}
VG_REGISTER(ThirdPersonInput, "ThirdPersonInput")

void ThirdPersonInput::UpdateInput(InputArray& inputs) {
  vg::Vec2 rotate{Controls::GetAxis("Horizontal_R"), Controls::GetAxis("Vertical_R")};
  // The mouse counts only while the right stick is at rest and the cursor is locked, so a free
  // cursor does not turn the camera.
  if (rotate.sqrLength() < FLT_MIN && Utils::CursorLocking::IsLocked)
    rotate = {Controls::GetAxis("Mouse X"), Controls::GetAxis("Mouse Y")};
  SetInput(inputs, InputType::Rotate, rotate);

  SetInput(inputs, InputType::Reset, Controls::GetButton("Reset"));

  // The stick keeps its reach in slow motion: the hero moves in game time.
  float h = Controls::GetAxis("Horizontal");
  float v = Controls::GetAxis("Vertical");
  const float scale = vg::Time::timeScale();
  // A paused game has scale 0, and the raw axes are used to avoid dividing by it.
  if (scale != 0.0f) {
    // At scale 0.5 a reading of 0.3 becomes 0.6, and 0.8 is cut from 1.6 to 1.
    h = vg::math::clamp(h / scale, -1.0f, 1.0f);
    v = vg::math::clamp(v / scale, -1.0f, 1.0f);
  }
  // Filtered after the correction, so samples taken at different time scales stay comparable.
  padFilter.AddSample({h, v});
  SetInput(inputs, InputType::Move, padFilter.GetValue());

  SetInput(inputs, InputType::Aim, Controls::GetButton("Aim"));
  SetInput(inputs, InputType::Fire, Controls::GetButton("Fire"));
  SetInput(inputs, InputType::Crouch, Controls::GetButton("Crouch"));
  SetInput(inputs, InputType::Walk, Controls::GetButton("Walk"));
  SetInput(inputs, InputType::Jump, Controls::GetButton("Jump"));
  SetInput(inputs, InputType::Sprint, Controls::GetButton("Sprint"));
  // The two melee slots read buttons with other names: Jab for the arm and Cross for the foot.
  SetInput(inputs, InputType::MeleeArm, Controls::GetButton("Jab"));
  SetInput(inputs, InputType::MeleeFoot, Controls::GetButton("Cross"));
  SetInput(inputs, InputType::ShootRope, Controls::GetButton("ShootRope"));
  SetInput(inputs, InputType::Fly, Controls::GetButton("Fly"));
  SetInput(inputs, InputType::Action, Controls::GetButton("Action"));
}

}  // namespace Game::Character::Input
