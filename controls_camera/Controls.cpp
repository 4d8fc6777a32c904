/*
 * Merges on-screen and keyboard input into one answer per named axis or button, with Source
 * deciding which of the two is asked. Each read queries vg::Input afresh and keeps nothing between
 * calls. The panel switches forward to ControlsPanelManager and do nothing when no manager is
 * found.
 */
#include "controls_camera/Controls.h"

#include <cmath>
#include <string>

#include "controls_camera/ControlsPanelManager.h"
#include "core/BaseProfile.h"
#include "engine/core/Engine.h"
#include "engine/input/Input.h"
#include "engine/ui/UiSystem.h"

namespace Game::GlobalComponent {

ControlsSource Controls::Source = ControlsSource::Both;

namespace {

// Both passes this test and the one in useTouch, so it needs no case of its own.
bool useKeys() {
  return Controls::Source != ControlsSource::Touch;
}
bool useTouch() {
  return Controls::Source != ControlsSource::Keyboard;
}

// The map's pan axes belong to its on-screen pad; the keys drive the hero.
bool virtualOnly(std::string_view name) {
  return name == "Horizontal_Map" || name == "Vertical_Map";
}

// While a mouse press is held by an on-screen control, its motion is the
// control's, not the camera's.
bool mouseHeldByUi() {
  vg::UiSystem* ui = vg::Engine::current().findService<vg::UiSystem>();
  // Without a UI system or pointer data the mouse counts as free.
  if (!ui) return false;
  const vg::PointerEventData* p = ui->pointer(-1);
  return p && (p->pointerPress || p->pointerDrag || p->dragging);
}

float keyAxis(vg::Input& in, std::string_view name) {
  if (virtualOnly(name)) return 0.0f;
  if (const vg::AxisBinding* b = in.axes().find(name)) {
    const bool mouse = b->source == vg::AxisSource::MouseX || b->source == vg::AxisSource::MouseY;
    // Skipped when Source is Keyboard, since ApplySource then stops the panels from taking
    // raycasts. Axes bound to other sources are read even during a press.
    if (mouse && useTouch() && mouseHeldByUi()) return 0.0f;
  }
  return in.getAxis(name);
}

}  // namespace

float Controls::GetAxis(std::string_view axeName) {
  vg::Input& in = vg::Input::current();
  const float touch = useTouch() ? in.virtualInput().getAxis(axeName) : 0.0f;
  const float keys = useKeys() ? keyAxis(in, axeName) : 0.0f;
  // Magnitudes are compared but the signed value is returned: keys -1 and touch 0.4 give -1. A tie
  // goes to touch, so keys 1 and touch -1 also give -1.
  return std::fabs(keys) > std::fabs(touch) ? keys : touch;
}

bool Controls::GetButton(std::string_view btnName) {
  vg::Input& in = vg::Input::current();
  return (useTouch() && in.virtualInput().getButton(btnName)) ||
         (useKeys() && in.getButton(btnName));
}

bool Controls::GetButtonDown(std::string_view btnName) {
  vg::Input& in = vg::Input::current();
  // With Both, a press on one source reports down even while the other already holds the button.
  return (useTouch() && in.virtualInput().getButtonDown(btnName)) ||
         (useKeys() && in.getButtonDown(btnName));
}

bool Controls::GetButtonUp(std::string_view btnName) {
  vg::Input& in = vg::Input::current();
  // A release on one source is reported even if the other still holds the button, so this and
  // GetButton can both be true in one frame.
  return (useTouch() && in.virtualInput().getButtonUp(btnName)) ||
         (useKeys() && in.getButtonUp(btnName));
}

void Controls::SetControlsByVehicle(Game::Vehicle::VehicleType vehicleType) {
  using Game::Vehicle::VehicleType;
  ControlsType type;
  switch (vehicleType) {
    case VehicleType::Car:
      type = ControlsType::Car;
      break;
    case VehicleType::Motorbike:
      type = ControlsType::Moto;
      break;
    case VehicleType::Bicycle:
      type = ControlsType::Bike;
      break;
    case VehicleType::Tank:
      type = ControlsType::Tank;
      break;
    case VehicleType::Copter:
      type = ControlsType::Copter;
      break;
    case VehicleType::Mech:
      type = ControlsType::Mech;
      break;
    default:
      // Leaving here also guarantees that type is set whenever the call below is reached.
      return;
  }
  SetControlsByType(type);
}

void Controls::SetControlsByType(ControlsType type) {
  if (ControlsPanelManager* m = ControlsPanelManager::Instance()) m->SwitchPanel(type);
}

void Controls::SetControlsSubPanel(ControlsType type, int index) {
  if (ControlsPanelManager* m = ControlsPanelManager::Instance()) m->SwitchSubPanel(type, index);
}

void Controls::SetSource(ControlsSource source) {
  // Saved as the enum's number, which ControlsPanelManager::awake reads back and range-checks.
  BaseProfile::StoreValue(static_cast<int>(source), ControlsSourceKey);
  Source = source;
  // Current() does not search the scene as Instance() does; a manager that wakes later picks up
  // the stored value itself.
  if (ControlsPanelManager* m = ControlsPanelManager::Current()) m->ApplySource();
}

}  // namespace Game::GlobalComponent
