#pragma once
// The look pad: finger motion over it becomes the look axes.
#include <string>

#include "controls_camera/AxisOption.h"
#include "controls_camera/ControlStyle.h"
#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/math/Vec2.h"
#include "engine/math/Vec3.h"
#include "engine/ui/PointerEvents.h"

class TouchPad : public vg::Component,
                 public vg::PointerDownHandler,
                 public vg::PointerUpHandler,
                 public vg::DragHandler {
  VG_TYPE(TouchPad)
 public:
  AxisOption AxesToUse = AxisOption::Both;
  float Sensitivity = 1.0f;
  // Look: screen-size units moved per frame; Swipe: the direction of motion;
  // otherwise the direction from the press point.
  ControlStyle ControlType = ControlStyle::Look;
  std::string HorizontalAxisName = "Horizontal";
  std::string VerticalAxisName = "Vertical";

  void onEnable() override;
  void onDisable() override;
  void update() override;
  void onApplicationFocus(bool focused) override;

  void onPointerDown(vg::PointerEventData& e) override;
  void onDrag(vg::PointerEventData& e) override;
  void onPointerUp(vg::PointerEventData& e) override;

  bool Dragging() const { return dragging; }
  vg::Vec2 LastInput() const { return lastInput; }

 private:
  void Release();
  void SetAxes(vg::Vec2 v);

  bool dragging = false;
  vg::PointerEventData pointerData;
  vg::Vec3 onDownPosition;
  vg::Vec3 previousTouchPos;
  vg::Vec3 pointerDelta;
  float maxScreenSide = 1.0f;
  vg::Vec2 lastInput;
  bool registered_ = false;
};
