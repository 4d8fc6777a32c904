/*
 * Turns device readings into the action values of a first-person game. Each UpdateInput call
 * writes every action it handles into inputs, mostly from InputWrapper's named axes and buttons.
 * Movement passes through padFilter, while looking around is left unfiltered.
 */
#include "controls_camera/FPSInput.h"

#include <cfloat>

#include "controls_camera/CursorLocking.h"
#include "controls_camera/InputWrapper.h"
#include "engine/core/Reflect.h"
#include "engine/input/Input.h"

namespace Game::Character::Input {

void FPSInput::describe(vg::TypeBuilder<FPSInput>& b) {
  b.inherit<GameInput>();
  b.field("AlwaysAim", &FPSInput::AlwaysAim);
}
VG_REGISTER(FPSInput, "FPSInput")

void FPSInput::UpdateInput(InputArray& inputs) {
  vg::Vec2 rotate{InputWrapper::GetAxis("Horizontal_R"), InputWrapper::GetAxis("Vertical_R")};
  // The stick has priority, and the mouse counts only while the stick rests and the cursor is
  // locked. FLT_MIN is practically zero: a deflection of 0.01 squares to 0.0001 and already shuts
  // the mouse out.
  if (rotate.sqrLength() < FLT_MIN && Utils::CursorLocking::IsLocked)
    rotate = {InputWrapper::GetAxis("Mouse X"), InputWrapper::GetAxis("Mouse Y")};
  SetInput(inputs, InputType::Rotate, rotate);

  // The sample goes in before GetValue, so the filtered movement includes this frame's reading.
  padFilter.AddSample({InputWrapper::GetAxis("Horizontal"), InputWrapper::GetAxis("Vertical")});
  SetInput(inputs, InputType::Move, padFilter.GetValue());

  // Aim may be bound to an axis or a button. An axis at 0.4 is ignored and one at 0.6 counts as
  // pressed.
  SetInput(inputs, InputType::Aim,
           AlwaysAim || InputWrapper::GetAxis("Aim") > 0.5f || InputWrapper::GetButton("Aim"));
  SetInput(inputs, InputType::Fire,
           InputWrapper::GetAxis("Fire") > 0.5f || InputWrapper::GetButton("Fire"));
  SetInput(inputs, InputType::Crouch,
           vg::Input::current().getKey(vg::Key::C) || InputWrapper::GetButton("Crouch"));
  SetInput(inputs, InputType::Walk, InputWrapper::GetButton("Walk"));
  SetInput(inputs, InputType::Jump, InputWrapper::GetButton("Jump"));
  SetInput(inputs, InputType::Sprint, InputWrapper::GetButton("Sprint"));
}

}  // namespace Game::Character::Input
