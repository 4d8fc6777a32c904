/*
 * Gives touch controls their common base: the rectangle test, the capture of fingers and the
 * reading and writing of layout JSON. A control needs its TouchProcessor from Init before it can
 * hold a finger. Captured fingers are kept as indices into the processor's touch list and looked
 * up again on each call. Layout members pass through LayoutValueError before they reach a field,
 * so a value it rejects leaves the field as it was.
 */
#include "controls_camera/BaseControl.h"

#include <cmath>
#include <cstdint>
#include <limits>
#include <type_traits>

#include "controls_camera/InputManager.h"
#include "controls_camera/InputType.h"
#include "controls_camera/TouchProcessor.h"
#include "engine/core/Log.h"
#include "engine/core/Reflect.h"
#include "engine/platform/Platform.h"

namespace Game::Character::Input::Mobile {

void BaseControl::describe(vg::TypeBuilder<BaseControl>& b) {
  b.field("Position", &BaseControl::Position)
      .field("Size", &BaseControl::Size)
      .field("PreserveTextureRatio", &BaseControl::PreserveTextureRatio)
      .field("Side", &BaseControl::Side)
      .field("DisableInputGroup", &BaseControl::DisableInputGroup)
      .field("InputKey0", &BaseControl::InputKey0)
      .field("InputKey1", &BaseControl::InputKey1)
      .field("HideGUI", &BaseControl::HideGUI)
      .field("Priority", &BaseControl::Priority);
}
VG_REGISTER(BaseControl, "BaseControl")

void BaseControl::Init(TouchProcessor* processor) {
  touchProcessor = processor;
  // The indices only have meaning within one processor's list, so a new processor starts with none
  // held. This also drops indices that came in with a layout read earlier.
  TouchIndex = TouchIndexAux = -1;
}

vg::Vec2 BaseControl::ScreenSize() {
  const vg::Platform& p = vg::platform();
  return {static_cast<float>(p.screenWidth()), static_cast<float>(p.screenHeight())};
}

vg::Rect BaseControl::ScreenRect() const {
  const vg::Vec2 s = ScreenSize();
  // Position (0.5, 0.25) on a 1000 x 800 screen gives x 500, y 200.
  return {Position.x * s.x, Position.y * s.y, Size.x * s.x, Size.y * s.y};
}

bool BaseControl::Contains(vg::Vec2 p) const {
  const vg::Rect r = ScreenRect();
  // On a screen 800 px high, a touch at y 700 lies 100 px from the top. Points on the rectangle's
  // edges count as inside.
  const float y = ScreenSize().y - p.y;  // the rectangle counts y from the top
  return p.x >= r.xMin() && p.x <= r.xMax() && y >= r.yMin() && y <= r.yMax();
}

SimTouch* BaseControl::Captured(int index) const {
  // The index can come from layout text, so it is checked against the list before use. The result
  // points into the processor's own list.
  if (!touchProcessor || index < 0 || index >= static_cast<int>(touchProcessor->Touches().size()))
    return nullptr;
  return &touchProcessor->Touches()[index];
}

SimTouch* BaseControl::CaptureBySide() {
  if (!touchProcessor) return nullptr;
  if (touchProcessor->GetActiveTouchCount() == 0) {
    TouchIndex = -1;
    return nullptr;
  }
  // A finger already held is kept wherever it moves; the search runs only while the control holds
  // none.
  if (TouchIndex == -1) {
    const float half = ScreenSize().x * 0.5f;
    auto& touches = touchProcessor->Touches();
    for (int i = 0; i < static_cast<int>(touches.size()); ++i) {
      const SimTouch& t = touches[i];
      if (t.Status == TouchStatus::Invalid) continue;
      // The side is judged by where the finger started, and the exact middle counts as right: at
      // width 1000, x 499 is left and x 500 is right.
      const bool onSide =
          Side == ControlSide::Arbitrary ||
          (Side == ControlSide::Left ? t.StartPosition.x < half : t.StartPosition.x >= half);
      if (onSide) {
        TouchIndex = i;
        break;
      }
    }
  }
  SimTouch* t = Captured(TouchIndex);
  if (t && t->Status == TouchStatus::Invalid) {
    TouchIndex = -1;
    return nullptr;
  }
  return t;
}

// Takes both fingers in one pass or counts none as held: with a single finger inside, Active stays
// false and the next call searches from scratch. Once Active, the pair is only checked for being
// valid, so the fingers may leave the rectangle.
bool BaseControl::CaptureTwoInside(bool& justCaptured) {
  justCaptured = false;
  if (!touchProcessor || touchProcessor->GetActiveTouchCount() <= 1) {
    Active = false;
    TouchIndex = TouchIndexAux = -1;
    return false;
  }
  if (!Active) {
    TouchIndex = TouchIndexAux = -1;
    auto& touches = touchProcessor->Touches();
    for (int i = 0; i < static_cast<int>(touches.size()); ++i) {
      if (touches[i].Status == TouchStatus::Invalid || !Contains(touches[i].StartPosition))
        continue;
      if (TouchIndex == -1)
        TouchIndex = i;
      else if (TouchIndexAux == -1)
        TouchIndexAux = i;
    }
    Active = TouchIndex != -1 && TouchIndexAux != -1;
    justCaptured = Active;
  }
  if (!Active) return false;
  const SimTouch* a = Captured(TouchIndex);
  const SimTouch* b = Captured(TouchIndexAux);
  // Losing either finger ends the pair. The leftover indices are cleared by the next call, because
  // Active is false by then.
  if (!a || !b || a->Status == TouchStatus::Invalid || b->Status == TouchStatus::Invalid) {
    Active = false;
    return false;
  }
  return true;
}

void BaseControl::OnTouchDown() {
  if (auto* hub = InputManager::Current())
    hub->EnableInputGroup(static_cast<InputGroup>(DisableInputGroup), false);
}

void BaseControl::OnTouchUp() {
  if (auto* hub = InputManager::Current())
    hub->EnableInputGroup(static_cast<InputGroup>(DisableInputGroup), true);
}

vg::Json BaseControl::SerializeJSON() const {
  vg::Json j = vg::Json::object();
  // DeserializeJSON does not read this member back; the control's class already fixes its type.
  j["Type"] = static_cast<int>(Type());
  j["PositionX"] = Position.x;
  j["PositionY"] = Position.y;
  j["SizeX"] = Size.x;
  j["SizeY"] = Size.y;
  j["PreserveTextureRatio"] = PreserveTextureRatio;
  j["Side"] = static_cast<int>(Side);
  // The key differs from the field's name, and DeserializeJSON has to use the same one.
  j["InputGroup"] = DisableInputGroup;
  j["TouchIndex"] = TouchIndex;
  j["TouchIndexAux"] = TouchIndexAux;
  j["InputKey0"] = InputKey0;
  j["InputKey1"] = InputKey1;
  j["HideGUI"] = HideGUI;
  j["Priority"] = Priority;
  return j;
}

std::string BaseControl::LayoutValueError(const vg::Json& v, LayoutValue kind) {
  const std::string found = std::string(", found ") + vg::json::typeName(v);
  switch (kind) {
    case LayoutValue::Int:
      if (!v.is_number_integer()) return "expected an integer" + found;
      // Compared in 64 bits, since reading straight into an int would lose the excess without
      // notice: 3000000000 is reported here.
      if (v.get<int64_t>() < std::numeric_limits<int>::min() ||
          v.get<int64_t>() > std::numeric_limits<int>::max())
        return "integer " + v.dump() + " out of range";
      return {};
    case LayoutValue::Side:
      if (!v.is_number_integer() || v.get<int64_t>() < 0 || v.get<int64_t>() > 2)
        return "expected a side 0 (left), 1 (right) or 2 (arbitrary), found " + v.dump();
      return {};
    case LayoutValue::Float:
      if (!v.is_number()) return "expected a number" + found;
      // Written as a negated <= so that NaN, which fails every ordered comparison, is reported as
      // well. 1e39 is also refused, being beyond the range of a float.
      if (!(std::fabs(v.get<double>()) <= std::numeric_limits<float>::max()))
        return "expected a finite number, found " + v.dump();
      return {};
    case LayoutValue::Bool:
      return v.is_boolean() ? std::string() : "expected true or false" + found;
    case LayoutValue::String:
      return v.is_string() ? std::string() : "expected a string" + found;
  }
  return {};
}

namespace {
// One layout member into one field; a wrong-typed member is reported and the field kept.
template <class T>
void take(const BaseControl& c, const vg::Json& j, const char* key, T& field) {
  auto it = j.find(key);
  // A missing member is no error, so a layout may name only the fields it changes.
  if (it == j.end()) return;
  using Kind = BaseControl::LayoutValue;
  // Int is the fallback for the plain int fields, which match none of the tests below.
  Kind kind = Kind::Int;
  if constexpr (std::is_same_v<T, bool>)
    kind = Kind::Bool;
  else if constexpr (std::is_same_v<T, float>)
    kind = Kind::Float;
  else if constexpr (std::is_same_v<T, std::string>)
    kind = Kind::String;
  else if constexpr (std::is_same_v<T, ControlSide>)
    kind = Kind::Side;
  if (std::string error = BaseControl::LayoutValueError(*it, kind); !error.empty()) {
    vg::log::error("touch control '" + c.InputKey0 + "': field '" + key + "': " + error,
                   &c.object());
    return;
  }
  if constexpr (std::is_enum_v<T>)
    field = static_cast<T>(it->get<int>());
  else
    field = it->get<T>();
}
}  // namespace

void BaseControl::DeserializeJSON(const vg::Json& j) {
  if (!j.is_object()) {
    vg::log::error(std::string("touch control '") + InputKey0 + "': expected an object, found " +
                       vg::json::typeName(j),
                   &object());
    return;
  }
  // Members are read one by one, so a rejected one does not stop the rest. Errors name the control
  // by InputKey0 as it stands at that moment; once a new InputKey0 has been read, later errors
  // carry it.
  take(*this, j, "PositionX", Position.x);
  take(*this, j, "PositionY", Position.y);
  take(*this, j, "SizeX", Size.x);
  take(*this, j, "SizeY", Size.y);
  take(*this, j, "PreserveTextureRatio", PreserveTextureRatio);
  take(*this, j, "Side", Side);
  take(*this, j, "InputGroup", DisableInputGroup);
  take(*this, j, "TouchIndex", TouchIndex);
  take(*this, j, "TouchIndexAux", TouchIndexAux);
  take(*this, j, "InputKey0", InputKey0);
  take(*this, j, "InputKey1", InputKey1);
  take(*this, j, "HideGUI", HideGUI);
  take(*this, j, "Priority", Priority);
}

}  // namespace Game::Character::Input::Mobile
