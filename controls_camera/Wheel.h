#pragma once
// The steering wheel: turning the finger around the wheel's centre turns it,
// up to MaxMinRotationAngle either way; let go and it eases back to 0.
// Clockwise is positive, so turning right steers right.
#include <string>

#include "controls_camera/TouchWidgetPose.h"
#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/core/SceneObject.h"
#include "engine/math/Vec2.h"
#include "engine/ui/PointerEvents.h"

class Wheel : public vg::Component,
              public vg::PointerDownHandler,
              public vg::PointerUpHandler,
              public vg::DragHandler {
  VG_TYPE(Wheel)
 public:
  vg::Ref<vg::SceneObject> WheelImage;
  float MaxMinRotationAngle = 540.0f;  // degrees
  float WheelMoveSmoothness = 1.0f;    // per second, the ease back to 0
  std::string horizontalAxisName = "Horizontal";

  void start() override;
  void onEnable() override;
  void onDisable() override;
  void fixedUpdate() override;
  void onApplicationFocus(bool focused) override;

  void onPointerDown(vg::PointerEventData& e) override;
  void onDrag(vg::PointerEventData& e) override;
  void onPointerUp(vg::PointerEventData& e) override;

  float Angle() const { return _currWheelAngle; }
  float Radius() const { return _wheelRadius; }

 private:
  void MeasureRadius();
  void Release();
  void Apply();

  TouchWidgetPose imageStart_;
  float _wheelRadius = 0.0f;  // screen pixels
  bool _isSteering = false;
  bool _firstDrag = true;
  float _currWheelAngle = 0.0f;
  float _angleOld = 0.0f;
  float _angleNew = 0.0f;
  bool registered_ = false;
};
