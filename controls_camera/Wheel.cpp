/*
 * Turns finger movement around an image into a steering angle and writes that angle, as a share of
 * its limit, to a virtual axis. A press moves the wheel under the finger, drags add angle
 * differences, and release puts the image back while fixedUpdate eases the angle to 0. Apply is
 * the one place where the angle reaches both axis and image.
 */
#include "controls_camera/Wheel.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Reflect.h"
#include "engine/core/Time.h"
#include "engine/input/Input.h"
#include "engine/math/Mathf.h"
#include "engine/ui/RectTransform.h"

void Wheel::describe(vg::TypeBuilder<Wheel>& b) {
  b.field("WheelImage", &Wheel::WheelImage)
      .field("MaxMinRotationAngle", &Wheel::MaxMinRotationAngle)
      .field("WheelMoveSmoothness", &Wheel::WheelMoveSmoothness)
      .field("horizontalAxisName", &Wheel::horizontalAxisName);
}
VG_REGISTER(Wheel, "Wheel")

void Wheel::MeasureRadius() {
  vg::SceneObject* image = WheelImage.get();
  if (!image) return;
  auto* r = image->getComponent<vg::RectTransform>();
  if (!r) return;
  // Before the first layout the rect is not usable yet, so sizeDelta stands in. A 200 by 180 image
  // at scale 0.5 gives a radius of 45.
  const vg::Vec2 size = r->laidOut() ? vg::Vec2{r->rect().width, r->rect().height} : r->sizeDelta;
  // Local to screen: the image's world scale (UI world units are screen pixels).
  _wheelRadius = 0.5f * std::min(size.x, size.y) * std::fabs(image->transform().lossyScale().x);
}

void Wheel::start() {
  imageStart_.Take(WheelImage.get());
  MeasureRadius();
}

void Wheel::onEnable() {
  vg::Input::current().virtualInput().registerAxis(horizontalAxisName);
  registered_ = true;
}

void Wheel::onDisable() {
  Release();
  // The angle is zeroed and applied while the axis is still registered, so the axis is set to 0
  // before it goes away.
  _currWheelAngle = 0.0f;
  Apply();
  vg::Input::current().virtualInput().unregisterAxis(horizontalAxisName);
  registered_ = false;
}

void Wheel::onApplicationFocus(bool focused) {
  if (focused) return;
  Release();
  _currWheelAngle = 0.0f;
  Apply();
}

void Wheel::onPointerDown(vg::PointerEventData& e) {
  // The resting pose must be taken before the image moves below, as Release restores it.
  imageStart_.Take(WheelImage.get());
  if (_wheelRadius <= 0.0f) MeasureRadius();
  _isSteering = true;
  _firstDrag = true;
  if (vg::SceneObject* image = WheelImage.get()) {
    // Bring the rim under the finger, so the grab point starts on the wheel.
    const vg::Vec2 rest = TouchWidgetPose::Screen(image);
    const vg::Vec2 toFinger = e.position - rest;
    // With the centre at (100, 100), radius 50 and a finger at (200, 100), the centre moves to
    // (150, 100).
    TouchWidgetPose::SetScreen(image, e.position - toFinger.normalized() * _wheelRadius);
  }
  onDrag(e);
}

void Wheel::onDrag(vg::PointerEventData& e) {
  if (!_isSteering) return;
  const vg::Vec2 d = e.position - TouchWidgetPose::Screen(WheelImage.get());
  // On the centre itself there is no angle; keep the wheel where it is.
  if (d.x == 0.0f && d.y == 0.0f) return;
  _angleNew = std::atan(d.y / d.x) * vg::math::rad2deg;
  // The first drag after a press only sets the reference angle, so grabbing the wheel does not
  // turn it.
  if (_firstDrag) {
    _angleOld = _angleNew;
    _firstDrag = false;
  }
  const float change = _angleOld - _angleNew;  // clockwise positive
  // Stored before the fold test, so the next drag is measured from the new side. Going from 89 to
  // -89 gives a change of 178, which is dropped, and turning resumes from -89.
  _angleOld = _angleNew;
  // atan folds at the vertical: a jump of more than 90 is that fold, not a turn.
  if (std::fabs(change) > 90.0f) return;
  _currWheelAngle = std::clamp(_currWheelAngle + change, -MaxMinRotationAngle, MaxMinRotationAngle);
  Apply();
}

void Wheel::onPointerUp(vg::PointerEventData&) {
  Release();
}

void Wheel::Release() {
  _isSteering = false;
  imageStart_.Restore(WheelImage.get());
}

void Wheel::fixedUpdate() {
  if (!_isSteering && _currWheelAngle != 0.0f)
    _currWheelAngle =
        vg::math::lerp(_currWheelAngle, 0.0f, vg::Time::deltaTime() * WheelMoveSmoothness);
  Apply();
}

// At the default limit of 540, an angle of 270 sets the axis to 0.5. The image takes the negated
// angle because positive z rotation runs counterclockwise.
void Wheel::Apply() {
  if (registered_ && MaxMinRotationAngle > 0.0f)
    vg::Input::current().virtualInput().setAxis(horizontalAxisName,
                                                _currWheelAngle / MaxMinRotationAngle);
  if (vg::SceneObject* image = WheelImage.get())
    image->transform().setLocalEulerAngles({0.0f, 0.0f, -_currWheelAngle});
}
