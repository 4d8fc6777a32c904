/*
 * Turns a finger's drag into a two-axis input. Each GameUpdate captures a touch, clears the input
 * and recomputes it from the offset to the landing point, so it falls back to zero when no touch
 * is held. Draw shows the same two points.
 */
#include "controls_camera/Stick.h"

#include <algorithm>
#include <cfloat>
#include <cmath>

#include "controls_camera/MobileDraw.h"
#include "controls_camera/TouchProcessor.h"
#include "engine/core/Reflect.h"

namespace Game::Character::Input::Mobile {

void Stick::describe(vg::TypeBuilder<Stick>& b) {
  b.inherit<BaseControl>();
  b.field("CircleSize", &Stick::CircleSize)
      .field("HitSize", &Stick::HitSize)
      .field("MoveControlsCircle", &Stick::MoveControlsCircle)
      .field("MoveControlsHit", &Stick::MoveControlsHit)
      .field("Sensitivity", &Stick::Sensitivity);
}
VG_REGISTER(Stick, "Stick")

void Stick::GameUpdate() {
  SimTouch* t = CaptureBySide();
  input = {};
  if (!t) return;
  vg::Vec2 v = t->Position - t->StartPosition;
  const float d = v.length();
  if (Sensitivity < 1.0f && d > 0.0f) {
    // Turn toward screen up by the part of the stick that is not sensitive.
    const float angle = std::atan2(v.x, v.y) * (1.0f - std::max(Sensitivity, 0.0f));
    const float c = std::cos(angle), s = std::sin(angle);
    v = {v.x * c - v.y * s, v.x * s + v.y * c};
  }
  if (d <= FLT_MIN) return;
  // The travel at which the knob's edge meets the circle's; a knob as large as the circle leaves
  // none and gives no input.
  const float r = (CircleSize - HitSize) * 0.5f;
  if (r <= 0.0f) return;
  // Sizes 160 and 32 give r = 64: 32 px right yields 32 * 32 / 64 / 64 = 0.25, and 64 px yields 1.
  // Each axis is clamped alone, so a diagonal can reach (1, 1).
  input = {std::clamp(v.x * d / r, -r, r) / r, std::clamp(v.y * d / r, -r, r) / r};
}

void Stick::Draw() {
  if (HideGUI) return;
  const SimTouch* t = Captured(TouchIndex);
  if (!t || t->Status == TouchStatus::Invalid) return;
  MobileDraw::Circle(t->StartPosition, CircleSize, false);
  MobileDraw::Circle(t->Position, HitSize, true);
}

vg::Json Stick::SerializeJSON() const {
  vg::Json j = BaseControl::SerializeJSON();
  j["CircleSize"] = CircleSize;
  j["HitSize"] = HitSize;
  j["Sensitivity"] = Sensitivity;
  j["MoveControlsCircle"] = MoveControlsCircle;
  j["MoveControlsHit"] = MoveControlsHit;
  return j;
}

void Stick::DeserializeJSON(const vg::Json& j) {
  BaseControl::DeserializeJSON(j);
  CircleSize = j.value("CircleSize", CircleSize);
  HitSize = j.value("HitSize", HitSize);
  Sensitivity = j.value("Sensitivity", Sensitivity);
  MoveControlsCircle = j.value("MoveControlsCircle", MoveControlsCircle);
  MoveControlsHit = j.value("MoveControlsHit", MoveControlsHit);
}

}  // namespace Game::Character::Input::Mobile
