#pragma once
// The aim pad: a stick whose base is dragged along behind the thumb, and a
// swipe pad in one. The fire area hands it its presses.
#include <string>

#include "controls_camera/AxisOption.h"
#include "controls_camera/ControlStyle.h"
#include "controls_camera/TouchWidgetPose.h"
#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/core/SceneObject.h"
#include "engine/math/Vec2.h"
#include "engine/math/Vec3.h"
#include "engine/ui/PointerEvents.h"

class JoyPad : public vg::Component,
               public vg::PointerDownHandler,
               public vg::PointerUpHandler,
               public vg::DragHandler {
  VG_TYPE(JoyPad)
 public:
  int MovementRange = 100;  // pixels
  vg::Ref<vg::SceneObject> Thumb;
  vg::Ref<vg::SceneObject> Base;
  AxisOption AxesToUse = AxisOption::Both;
  std::string HorizontalAxisName = "Horizontal";
  std::string VerticalAxisName = "Vertical";
  ControlStyle PadControlStyle = ControlStyle::Swipe;
  bool UseJoy = true;
  float JoySensitivity = 1.0f;
  float JoySensitivityLimit = 0.0f;  // dead zone, a fraction of MovementRange
  float Multipler = 1.0f;
  bool UsePad = true;

  void start() override;
  void onEnable() override;
  void onDisable() override;
  void update() override;
  void onApplicationFocus(bool focused) override;

  void onPointerDown(vg::PointerEventData& e) override;
  void onDrag(vg::PointerEventData& e) override;
  void onPointerUp(vg::PointerEventData& e) override;

  void ResetJoyPad();
  void ResetJoypadPosition();
  bool Dragging() const { return dragging; }
  // The stick's value for a thumb offset from the base, in pixels (dead zone
  // and JoySensitivity applied; Multipler not).
  vg::Vec2 StickValue(vg::Vec2 offset) const;
  // The two-sided dead zone of one offset component.
  static float DeadZone(float s, float range, float limit);

 private:
  void SetAxes(vg::Vec2 v);

  vg::Vec3 onDownPosition;
  vg::Vec3 previousTouchPos;
  vg::Vec3 pointerDelta;
  bool dragging = false;
  vg::PointerEventData pointerData;
  float maxScreenSide = 1.0f;
  bool registered_ = false;
  TouchWidgetPose thumbStart_, baseStart_;
};
