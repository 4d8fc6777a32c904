/*
 * Measures the distance between two captured touches and turns its smoothed change into ZoomDelta,
 * with settings that are saved and loaded as JSON.
 */
#include "controls_camera/Zoom.h"

#include "controls_camera/MobileDraw.h"
#include "controls_camera/TouchProcessor.h"
#include "engine/core/Reflect.h"
#include "engine/core/Time.h"
#include "engine/math/Mathf.h"

namespace Game::Character::Input::Mobile {

void Zoom::describe(vg::TypeBuilder<Zoom>& b) {
  b.inherit<BaseControl>();
  b.field("Sensitivity", &Zoom::Sensitivity).field("ReverseZoom", &Zoom::ReverseZoom);
}
VG_REGISTER(Zoom, "Zoom")

void Zoom::Init(TouchProcessor* processor) {
  BaseControl::Init(processor);
  Side = ControlSide::Arbitrary;
  Priority = 2;
}

void Zoom::DetectTouches() {
  bool fresh = false;
  const bool held = CaptureTwoInside(fresh);
  // Cleared on every pass, so a released or newly begun pinch reports no zoom.
  ZoomDelta = 0.0f;
  if (!held) return;
  const float current =
      (Captured(TouchIndex)->Position - Captured(TouchIndexAux)->Position).length();
  // A new pair of touches has no earlier distance to compare with, so this pass only stores one.
  if (fresh) {
    lastDistance = current;
    return;
  }
  // From 200 to 180 with a 0.02 s frame, d is 196 and ZoomDelta 0.04 at sensitivity 1. Since d is
  // what gets stored, later passes work off the remaining 16.
  const float d = vg::math::lerp(lastDistance, current, 10.0f * vg::Time::unscaledDeltaTime());
  if (lastDistance != 0.0f) {
    ZoomDelta = (lastDistance - d) * 0.01f * Sensitivity;
    if (ReverseZoom) ZoomDelta = -ZoomDelta;
  }
  lastDistance = d;
}

void Zoom::Draw() {
  if (!HideGUI) MobileDraw::Box(ScreenRect(), "Zoom area", Active);
}

vg::Json Zoom::SerializeJSON() const {
  vg::Json j = BaseControl::SerializeJSON();
  j["Sensitivity"] = Sensitivity;
  j["ReverseZoom"] = ReverseZoom;
  return j;
}

void Zoom::DeserializeJSON(const vg::Json& j) {
  BaseControl::DeserializeJSON(j);
  Sensitivity = j.value("Sensitivity", Sensitivity);
  ReverseZoom = j.value("ReverseZoom", ReverseZoom);
}

}  // namespace Game::Character::Input::Mobile
