/*
 * Turns a two-finger twist into a per-frame angle. GameUpdate runs DetectTouches, which compares
 * the direction between the captured fingers with the one kept from the frame before.
 */
#include "controls_camera/Rotate.h"

#include <cmath>

#include "controls_camera/Math.h"
#include "controls_camera/MobileDraw.h"
#include "controls_camera/TouchProcessor.h"
#include "engine/core/Reflect.h"

namespace Game::Character::Input::Mobile {

void Rotate::describe(vg::TypeBuilder<Rotate>& b) {
  b.inherit<BaseControl>();
  b.field("Sensitivity", &Rotate::Sensitivity);
}
VG_REGISTER(Rotate, "Rotate")

void Rotate::Init(TouchProcessor* processor) {
  BaseControl::Init(processor);
  // Set after the base Init, so these values stand whatever it assigns.
  Side = ControlSide::Arbitrary;
  Priority = 2;
}

void Rotate::DetectTouches() {
  bool fresh = false;
  // Cleared before the capture test, so the angle reads 0 once the fingers are gone.
  RotateAngle = 0.0f;
  if (!CaptureTwoInside(fresh)) return;
  const vg::Vec2 u =
      (Captured(TouchIndexAux)->Position - Captured(TouchIndex)->Position).normalized();
  // A new pair has no earlier direction; starting from its own makes the first turn 0.
  if (fresh) lastVector = u;
  float turn = std::atan2(u.y, u.x) - std::atan2(lastVector.y, lastVector.x);
  // Crossing the -x axis is a small turn, not a full one.
  Utils::Math::ToPIRange(turn);
  // At Sensitivity 1 a turn of 0.05 rad gives 1.0.
  RotateAngle = Sensitivity * turn * 20.0f;
  lastVector = u;
}

void Rotate::Draw() {
  if (!HideGUI) MobileDraw::Box(ScreenRect(), "Rotate area", Active);
}

vg::Json Rotate::SerializeJSON() const {
  vg::Json j = BaseControl::SerializeJSON();
  j["Sensitivity"] = Sensitivity;
  return j;
}

void Rotate::DeserializeJSON(const vg::Json& j) {
  BaseControl::DeserializeJSON(j);
  // A missing key keeps the current value.
  Sensitivity = j.value("Sensitivity", Sensitivity);
}

}  // namespace Game::Character::Input::Mobile
