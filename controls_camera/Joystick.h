#pragma once
// The move stick: while enabled it registers its axes in the virtual layer
// and writes them from the finger's offset to the stick's base.
#include <string>
#include <vector>

#include "controls_camera/AxisOption.h"
#include "controls_camera/TouchWidgetPose.h"
#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/core/SceneObject.h"
#include "engine/math/Vec2.h"
#include "engine/ui/PointerEvents.h"

class Joystick : public vg::Component,
                 public vg::PointerDownHandler,
                 public vg::PointerUpHandler,
                 public vg::DragHandler,
                 public vg::EndDragHandler {
  VG_TYPE(Joystick)
 public:
  bool DebugLog = false;
  int MovementRange = 100;  // pixels the thumb may travel
  vg::Ref<vg::SceneObject> Thumb;
  vg::Ref<vg::SceneObject> Base;
  bool StaticPosition = false;  // false: the stick recentres under the finger
  // Response over [0, 1], points in x order joined by straight lines.
  std::vector<vg::Vec2> InputModefaer{{0.0f, 0.0f}, {1.0f, 1.0f}};
  AxisOption axesToUse = AxisOption::Both;
  std::string horizontalAxisName = "Horizontal";
  std::string verticalAxisName = "Vertical";

  void start() override;
  void onEnable() override;
  void onDisable() override;
  void onApplicationFocus(bool focused) override;

  void onPointerDown(vg::PointerEventData& e) override;
  void onDrag(vg::PointerEventData& e) override;
  void onPointerUp(vg::PointerEventData& e) override;
  void onEndDrag(vg::PointerEventData& e) override;

  void ResetJoyStick();
  // The clamped offset of the last drag, pixels.
  vg::Vec2 Value() const { return value_; }
  static float EvaluateCurve(const std::vector<vg::Vec2>& curve, float x);

 private:
  void UpdateVirtualAxes(vg::Vec2 value);
  void TakeRest();

  AxisOption axes_ = AxisOption::Both;
  bool registered_ = false;
  vg::Vec2 value_;
  TouchWidgetPose thumbStart_, baseStart_;
};
