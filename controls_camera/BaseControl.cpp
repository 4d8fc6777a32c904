#include "controls_camera/BaseControl.h"

#include "controls_camera/InputManager.h"
#include "controls_camera/InputType.h"
#include "controls_camera/TouchProcessor.h"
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
  TouchIndex = TouchIndexAux = -1;
}

vg::Vec2 BaseControl::ScreenSize() {
  const vg::Platform& p = vg::platform();
  return {static_cast<float>(p.screenWidth()), static_cast<float>(p.screenHeight())};
}

vg::Rect BaseControl::ScreenRect() const {
  const vg::Vec2 s = ScreenSize();
  return {Position.x * s.x, Position.y * s.y, Size.x * s.x, Size.y * s.y};
}

bool BaseControl::Contains(vg::Vec2 p) const {
  const vg::Rect r = ScreenRect();
  const float y = ScreenSize().y - p.y;  // the rectangle counts y from the top
  return p.x >= r.xMin() && p.x <= r.xMax() && y >= r.yMin() && y <= r.yMax();
}

SimTouch* BaseControl::Captured(int index) const {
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
  if (TouchIndex == -1) {
    const float half = ScreenSize().x * 0.5f;
    auto& touches = touchProcessor->Touches();
    for (int i = 0; i < static_cast<int>(touches.size()); ++i) {
      const SimTouch& t = touches[i];
      if (t.Status == TouchStatus::Invalid) continue;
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

namespace {
float num(const vg::Json& j, const char* k, float d) {
  return j.contains(k) && j[k].is_number() ? j[k].get<float>() : d;
}
}  // namespace

vg::Json BaseControl::SerializeJSON() const {
  vg::Json j = vg::Json::object();
  j["Type"] = static_cast<int>(Type());
  j["PositionX"] = Position.x;
  j["PositionY"] = Position.y;
  j["SizeX"] = Size.x;
  j["SizeY"] = Size.y;
  j["PreserveTextureRatio"] = PreserveTextureRatio;
  j["Side"] = static_cast<int>(Side);
  j["InputGroup"] = DisableInputGroup;
  j["TouchIndex"] = TouchIndex;
  j["TouchIndexAux"] = TouchIndexAux;
  j["InputKey0"] = InputKey0;
  j["InputKey1"] = InputKey1;
  j["HideGUI"] = HideGUI;
  j["Priority"] = Priority;
  return j;
}

void BaseControl::DeserializeJSON(const vg::Json& j) {
  Position = {num(j, "PositionX", Position.x), num(j, "PositionY", Position.y)};
  Size = {num(j, "SizeX", Size.x), num(j, "SizeY", Size.y)};
  PreserveTextureRatio = j.value("PreserveTextureRatio", PreserveTextureRatio);
  Side = static_cast<ControlSide>(j.value("Side", static_cast<int>(Side)));
  DisableInputGroup = j.value("InputGroup", DisableInputGroup);
  TouchIndex = j.value("TouchIndex", TouchIndex);
  TouchIndexAux = j.value("TouchIndexAux", TouchIndexAux);
  InputKey0 = j.value("InputKey0", InputKey0);
  InputKey1 = j.value("InputKey1", InputKey1);
  HideGUI = j.value("HideGUI", HideGUI);
  Priority = j.value("Priority", Priority);
}

}  // namespace Game::Character::Input::Mobile
