/*
 * Follows up to two captured touches and turns them into a pan position plus a score, Operations,
 * of how steadily it moves. GameUpdate first lets DetectTouches update the fingers, then raises or
 * lowers the score. MobileControls::GetPan reads the position once the score reaches 4.
 */
#include "controls_camera/Pan.h"

#include <algorithm>

#include "controls_camera/TouchProcessor.h"
#include "engine/core/Reflect.h"
#include "engine/core/Time.h"

namespace Game::Character::Input::Mobile {

void Pan::describe(vg::TypeBuilder<Pan>& b) {
  b.inherit<BaseControl>();
  b.field("Sensitivity", &Pan::Sensitivity).field("DoublePan", &Pan::DoublePan);
}
VG_REGISTER(Pan, "Pan")

void Pan::DetectTouches() {
  if (!touchProcessor) return;
  SimTouch* f0 = Captured(0);
  SimTouch* f1 = Captured(1);
  auto live = [](const SimTouch* t) {
    return t && t->Status != TouchStatus::Invalid && t->Status != TouchStatus::End;
  };
  if (f0 && f0->Status == TouchStatus::Start && Contains(f0->Position)) {
    TouchIndex = 0;
    start0 = f0->Position;
    offset = {};
  }
  if (f1 && f1->Status == TouchStatus::Start && Contains(f1->Position)) {
    TouchIndexAux = 1;
    start1 = f1->Position;
    offset = {};
  }
  const vg::Vec2 before = PanPosition;
  // The main finger lifts while the other stays: carry on from the same place.
  if (TouchIndex == 0 && !live(f0)) {
    TouchIndex = -1;
    // With the pan at (300, 200) and the remaining finger at (500, 200), the offset becomes (-200,
    // 0), so the position does not jump.
    if (TouchIndexAux == 1 && live(f1)) offset = PanPosition - f1->Position;
  }
  if (TouchIndexAux == 1 && !live(f1)) TouchIndexAux = -1;
  Active = TouchIndex != -1 || TouchIndexAux != -1;
  if (!Active) {
    Operating = false;
    return;
  }
  const SimTouch* main = TouchIndex == 0 ? f0 : f1;
  PanPosition = main->Position + offset;
  Operating = PanPosition != before;
  if (TouchIndex == 0 && TouchIndexAux == 1) {
    if (!DoublePan) {
      // With DoublePan off, a second finger resets the score and stops the pan from being
      // reported.
      Operations = 0;
      return;
    }
    const float t = 10.0f * vg::Time::unscaledDeltaTime();
    // The start points trail behind the fingers, so finger minus start gives the recent direction
    // of movement.
    start0 = vg::lerp(start0, f0->Position, t);
    start1 = vg::lerp(start1, f1->Position, t);
    const vg::Vec2 d0 = (f0->Position - start0).normalized();
    const vg::Vec2 d1 = (f1->Position - start1).normalized();
    const float cosine = vg::dot(d0, d1);
    // Below 0.8, about 37 degrees apart, the frame does not count as panning. Opposite directions,
    // as in a pinch, give a negative cosine and cancel it for a second.
    if (cosine < 0.8f) Operating = false;
    if (cosine < 0.0f) negTimeout = 1.0f;
  } else {
    // A single finger is lifted straight to the reporting threshold.
    Operations = std::max(Operations, 4);
  }
  if (negTimeout > 0.0f) Operating = false;
}

void Pan::GameUpdate() {
  DetectTouches();
  if (!Active) {
    OperationTimer = 0.0f;
    Operations = 0;
    return;
  }
  const float dt = vg::Time::unscaledDeltaTime();
  OperationTimer += dt;
  // A moving frame adds one, up to 20, and roughly every 0.1 s takes one away. Two fingers held
  // still after a full score drop below 4 after 17 such steps, about 1.7 s.
  if (Operating) Operations = std::min(Operations + 1, 20);
  if (OperationTimer >= 0.1f) {
    Operations = std::max(Operations - 1, 0);
    OperationTimer = 0.0f;
  }
  negTimeout = std::max(negTimeout - dt, 0.0f);
}

vg::Json Pan::SerializeJSON() const {
  vg::Json j = BaseControl::SerializeJSON();
  j["Sensitivity"] = Sensitivity;
  j["DoublePan"] = DoublePan;
  return j;
}

void Pan::DeserializeJSON(const vg::Json& j) {
  BaseControl::DeserializeJSON(j);
  Sensitivity = j.value("Sensitivity", Sensitivity);
  DoublePan = j.value("DoublePan", DoublePan);
}

}  // namespace Game::Character::Input::Mobile
