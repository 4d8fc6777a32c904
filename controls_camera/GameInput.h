#pragma once
// Base of every input preset: fills the slot table once per frame. Presets sit
// on the input hub's own scene object.
#include <functional>
#include <vector>

#include "controls_camera/Input.h"
#include "controls_camera/InputFilter.h"
#include "engine/core/Component.h"
#include "engine/math/Vec2.h"
#include "engine/math/Vec3.h"
#include "engine/physics/RaycastHit.h"

namespace Game::Character::Input {

class GameInput : public vg::Component {
  VG_TYPE(GameInput)
 public:
  virtual InputPreset PresetType() const = 0;
  virtual void UpdateInput(InputArray& inputs) = 0;

  // Creation: the filters and the reset flag.
  void awake() override;

  // Stores the value and marks the slot valid, unless the slot is disabled:
  // then it keeps its old value and validity.
  static void SetInput(InputArray& inputs, InputType type, Input::ValueType value);

  // The world point under a screen point (pixels). True whenever the ray hit
  // anything; the position is the nearest hit on a blocking collider, zero
  // when only non-blocking ones were hit.
  static bool FindWaypointPosition(vg::Vec2 screenPoint, vg::Vec3& position);
  // The nearest hit that blocks, as above; hits in any order.
  static bool PickWaypoint(std::vector<vg::RaycastHit> hits,
                           const std::function<bool(const vg::RaycastHit&)>& blocks,
                           vg::Vec3& position);

  InputFilter mouseFilter{10, 0.5f};
  InputFilter padFilter{10, 0.6f};
  float doubleClickTimeout = 0.0f;  // seconds since the last double-click candidate
  // The hub invalidates every slot before this preset runs.
  bool ResetInputArray = true;
};

}  // namespace Game::Character::Input
