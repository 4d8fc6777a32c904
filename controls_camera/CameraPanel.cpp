/*
 * Turns the captured finger's movement into a look axis: each frame's delta is scaled per axis by
 * Sensitivity, fed to the filter and read back smoothed.
 */
#include "controls_camera/CameraPanel.h"

#include "controls_camera/TouchProcessor.h"
#include "engine/core/Reflect.h"

namespace Game::Character::Input::Mobile {

void CameraPanel::describe(vg::TypeBuilder<CameraPanel>& b) {
  b.inherit<BaseControl>();
  b.field("Sensitivity", &CameraPanel::Sensitivity);
}
VG_REGISTER(CameraPanel, "CameraPanel")

void CameraPanel::GameUpdate() {
  SimTouch* t = CaptureBySide();
  // Cleared before the early return, so the axis reads zero as soon as no finger is held.
  input = {};
  if (!t) return;
  cameraFilter.AddSample({t->DeltaPosition.x * Sensitivity.x, t->DeltaPosition.y * Sensitivity.y});
  input = cameraFilter.GetValue();
}

vg::Json CameraPanel::SerializeJSON() const {
  vg::Json j = BaseControl::SerializeJSON();
  j["SensitivityX"] = Sensitivity.x;
  j["SensitivityY"] = Sensitivity.y;
  return j;
}

void CameraPanel::DeserializeJSON(const vg::Json& j) {
  BaseControl::DeserializeJSON(j);
  // A missing key leaves the present sensitivity as it is.
  Sensitivity = {j.value("SensitivityX", Sensitivity.x), j.value("SensitivityY", Sensitivity.y)};
}

}  // namespace Game::Character::Input::Mobile
