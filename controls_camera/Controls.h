#pragma once
// The game's one read of the named virtual axes and buttons ("Horizontal",
// "Jump", ...) and the switch between on-screen control panels by vehicle.
// Values come from the on-screen controls (the engine's virtual layer) and/or
// the desktop key table, as Source says. Names nobody feeds read 0 / false.
#include <string_view>

#include "controls_camera/ControlsSource.h"
#include "controls_camera/ControlsType.h"
#include "vehicles/VehicleType.h"

namespace Game::GlobalComponent {

class Controls {
 public:
  // Both until ControlsPanelManager applies its setting (designer field or the
  // stored profile value ControlsSourceKey).
  static ControlsSource Source;
  static constexpr const char* ControlsSourceKey = "ControlsSource";

  // Axes: with Both, the source pushed further from 0 wins.
  static float GetAxis(std::string_view axeName);
  // Held / pressed this frame / released this frame; with Both, either source.
  static bool GetButton(std::string_view btnName);
  static bool GetButtonDown(std::string_view btnName);
  static bool GetButtonUp(std::string_view btnName);

  // Car, Motorbike, Bicycle, Tank, Copter, Mech pick their panel; None, Any,
  // Boat and Plane leave the current one.
  static void SetControlsByVehicle(Game::Vehicle::VehicleType vehicleType);
  static void SetControlsByType(ControlsType type);
  // Character with 0 on foot, 1 flying.
  static void SetControlsSubPanel(ControlsType type, int index);

  // Stores the choice in the profile and applies it now.
  static void SetSource(ControlsSource source);
};

}  // namespace Game::GlobalComponent
