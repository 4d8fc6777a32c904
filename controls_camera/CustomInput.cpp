/*
 * Lets callers push input values into the slots of the InputManager hub, one setter per input
 * type. The setters share write, which stores the value and marks the slot valid at once, so
 * nothing is left for a later update to collect.
 */
#include "controls_camera/CustomInput.h"

#include "controls_camera/InputManager.h"
#include "engine/core/Reflect.h"
#include "engine/input/Input.h"

namespace Game::Character::Input {

void CustomInput::describe(vg::TypeBuilder<CustomInput>& b) {
  b.inherit<GameInput>();
}
VG_REGISTER(CustomInput, "CustomInput")

namespace {
// Pushed values bypass the slot's Enabled flag on purpose: the caller decides.
void write(InputType type, Input::ValueType value) {
  InputManager* hub = InputManager::Instance();
  // With no hub the value is dropped, not queued.
  if (!hub) return;
  Input& slot = hub->GetInput(type);
  // The setters fix the type each slot receives: Vec2 for Pan, Rotate and Move, float for Zoom,
  // Vec3 for WaypointPos and bool for the rest.
  slot.Value = value;
  slot.Valid = true;
}
}  // namespace

void CustomInput::awake() {
  ResetInputArray = false;
}

void CustomInput::OnPan(vg::Vec2 value) {
  write(InputType::Pan, value);
}
void CustomInput::OnZoom(float value) {
  write(InputType::Zoom, value);
}
void CustomInput::OnRotate(vg::Vec2 value) {
  write(InputType::Rotate, value);
}
void CustomInput::OnMove(vg::Vec2 value) {
  write(InputType::Move, value);
}
// Passing false also marks the slot valid, so a release has to be pushed just like a press.
void CustomInput::OnAim(bool value) {
  write(InputType::Aim, value);
}
void CustomInput::OnFire(bool value) {
  write(InputType::Fire, value);
}
void CustomInput::OnCrouch(bool value) {
  write(InputType::Crouch, value);
}
void CustomInput::OnWalk(bool value) {
  write(InputType::Walk, value);
}
void CustomInput::OnSprint(bool value) {
  write(InputType::Sprint, value);
}
void CustomInput::OnJump(bool value) {
  write(InputType::Jump, value);
}
void CustomInput::OnDie(bool value) {
  write(InputType::Die, value);
}

void CustomInput::OnWaypoint(vg::Vec3) {
  vg::Vec3 position;
  // When the query fails, the slot keeps its earlier value.
  if (FindWaypointPosition(vg::Input::current().mousePosition(), position))
    write(InputType::WaypointPos, position);
}

}  // namespace Game::Character::Input
