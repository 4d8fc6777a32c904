#include "controls_camera/MobileControls.h"

#include <algorithm>

#include "controls_camera/BaseControl.h"
#include "controls_camera/Button.h"
#include "controls_camera/CameraInstance.h"
#include "controls_camera/CameraPanel.h"
#include "controls_camera/Pan.h"
#include "controls_camera/Rotate.h"
#include "controls_camera/Stick.h"
#include "controls_camera/Zoom.h"
#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/core/Reflect.h"
#include "engine/core/Resources.h"
#include "engine/core/SceneObject.h"

namespace Game::Character::Input::Mobile {

vg::Ref<MobileControls> MobileControls::instance;

void MobileControls::describe(vg::TypeBuilder<MobileControls>& b) {
  // Before the input hub reads it in its frame.
  b.executionOrder(-20);
}
VG_REGISTER(MobileControls, "MobileControls")

MobileControls* MobileControls::Instance() {
  if (!instance) Utils::CameraInstance::CreateInstance<MobileControls>("MobileControls");
  return instance.get();
}

bool MobileControls::Register() {
  if (instance && instance.get() != this) return false;
  if (instance) return true;
  instance = this;
  touchProcessor = std::make_unique<TouchProcessor>(2);
  for (BaseControl* c : Controls()) c->Init(touchProcessor.get());
  isPanning = false;
  return true;
}

void MobileControls::awake() {
  Register();
}

void MobileControls::onDestroy() {
  if (instance.get() == this) instance.reset();
}

std::vector<BaseControl*> MobileControls::Controls() const {
  std::vector<BaseControl*> list = object().getComponents<BaseControl>();
  std::stable_sort(list.begin(), list.end(),
                   [](BaseControl* a, BaseControl* b) { return a->Priority > b->Priority; });
  return list;
}

void MobileControls::update() {
  if (!Register()) return;
  touchProcessor->ScanInput();
  for (BaseControl* c : Controls()) c->GameUpdate();
}

void MobileControls::lateUpdate() {
  if (instance.get() != this) return;
  for (BaseControl* c : Controls()) c->Draw();
}

bool MobileControls::TryGetControl(std::string_view key, BaseControl*& control) const {
  const std::string k(key);
  for (BaseControl* c : Controls())
    if (c->Answers(k)) {
      control = c;
      return true;
    }
  control = nullptr;
  return false;
}

float MobileControls::GetAxis(std::string_view key) const {
  BaseControl* c = nullptr;
  if (!TryGetControl(key, c)) return 0.0f;
  if (c->Type() != ControlType::Stick && c->Type() != ControlType::CameraPanel) return 0.0f;
  return key == c->InputKey0 ? c->GetInputAxis().x : c->GetInputAxis().y;
}

namespace {
const Button* asButton(const BaseControl* c) {
  return c && c->Type() == ControlType::Button ? static_cast<const Button*>(c) : nullptr;
}
}  // namespace

bool MobileControls::GetButton(std::string_view key) const {
  BaseControl* c = nullptr;
  TryGetControl(key, c);
  const Button* b = asButton(c);
  return b && b->pressed;
}

bool MobileControls::GetButtonDown(std::string_view key) const {
  BaseControl* c = nullptr;
  TryGetControl(key, c);
  const Button* b = asButton(c);
  return b && b->State == Button::ButtonState::Begin;
}

bool MobileControls::GetButtonUp(std::string_view key) const {
  BaseControl* c = nullptr;
  TryGetControl(key, c);
  const Button* b = asButton(c);
  return b && b->State == Button::ButtonState::End;
}

float MobileControls::GetZoom(std::string_view key) const {
  BaseControl* c = nullptr;
  if (isPanning || !TryGetControl(key, c) || c->Type() != ControlType::Zoom || !c->Active)
    return 0.0f;
  return static_cast<Zoom*>(c)->ZoomDelta;
}

float MobileControls::GetRotation(std::string_view key) const {
  BaseControl* c = nullptr;
  if (isPanning || !TryGetControl(key, c) || c->Type() != ControlType::Rotate || !c->Active)
    return 0.0f;
  return static_cast<Rotate*>(c)->RotateAngle;
}

vg::Vec2 MobileControls::GetPan(std::string_view key) {
  BaseControl* c = nullptr;
  if (TryGetControl(key, c) && c->Type() == ControlType::Pan && c->Active && c->Operations >= 4) {
    isPanning = true;
    return static_cast<Pan*>(c)->PanPosition;
  }
  isPanning = false;
  return {};
}

void MobileControls::LoadLayout(Layout layout) {
  const std::string name(vg::enumName(layout).value_or("Empty"));
  const auto text = vg::engine().resources().readText(LayoutFolder + name + "Layout");
  if (!text || text->empty()) return;
  const vg::Json map = vg::Json::parse(*text, nullptr, false);
  if (map.is_discarded() || !map.is_object()) {
    vg::log::error("MobileControls: layout " + name + " is not a JSON object", &object());
    return;
  }
  Deserialize(map);
}

vg::Json MobileControls::Serialize() const {
  vg::Json map = vg::Json::object();
  int index = 0;
  for (BaseControl* c : object().getComponents<BaseControl>())
    map[std::to_string(index++)] = c->SerializeJSON();
  return map;
}

template <class T>
T* MobileControls::AddControl() {
  T* c = object().addComponent<T>();
  c->Init(touchProcessor.get());
  return c;
}

void MobileControls::Deserialize(const vg::Json& map) {
  for (BaseControl* c : object().getComponents<BaseControl>()) vg::engine().destroyImmediate(c);
  for (const auto& [key, member] : map.items()) {
    if (!member.is_object() || !member.contains("Type") || !member["Type"].is_number_integer()) {
      vg::log::error("MobileControls: layout member " + key + " has no \"Type\"", &object());
      continue;
    }
    BaseControl* c = nullptr;
    switch (static_cast<ControlType>(member["Type"].get<int>())) {
      case ControlType::Stick:
      case ControlType::CameraPanel:
        c = CreateMasterControl(member.value("InputKey0", std::string()),
                                member.value("InputKey1", std::string()),
                                static_cast<ControlType>(member["Type"].get<int>()),
                                static_cast<ControlSide>(member.value("Side", 0)));
        break;
      case ControlType::Button:
        c = AddControl<Button>();
        break;
      case ControlType::Zoom:
        c = AddControl<Zoom>();
        break;
      case ControlType::Rotate:
        c = AddControl<Rotate>();
        break;
      case ControlType::Pan:
        c = AddControl<Pan>();
        break;
      default:
        break;
    }
    if (c) c->DeserializeJSON(member);
  }
}

Button* MobileControls::CreateButton(const std::string& name) {
  Button* b = AddControl<Button>();
  b->InputKey0 = name;
  return b;
}

Zoom* MobileControls::CreateZoom(const std::string& name) {
  Zoom* z = AddControl<Zoom>();
  z->InputKey0 = name;
  return z;
}

Rotate* MobileControls::CreateRotation(const std::string& name) {
  Rotate* r = AddControl<Rotate>();
  r->InputKey0 = name;
  return r;
}

Pan* MobileControls::CreatePan(const std::string& name) {
  Pan* p = AddControl<Pan>();
  p->InputKey0 = name;
  return p;
}

BaseControl* MobileControls::CreateMasterControl(const std::string& axis0, const std::string& axis1,
                                                 ControlType type, ControlSide side) {
  RemoveMasterControl(side);
  BaseControl* c = nullptr;
  if (type == ControlType::Stick)
    c = AddControl<Stick>();
  else if (type == ControlType::CameraPanel)
    c = AddControl<CameraPanel>();
  if (!c) return nullptr;
  c->InputKey0 = axis0;
  c->InputKey1 = axis1;
  c->Side = side;
  return c;
}

void MobileControls::RemoveMasterControl(ControlSide side) {
  for (BaseControl* c : object().getComponents<BaseControl>())
    if (c->Side == side) vg::engine().destroyImmediate(c);
}

void MobileControls::RemoveControl(BaseControl* control) {
  if (control && &control->object() == &object()) vg::engine().destroyImmediate(control);
}

void MobileControls::DuplicateBasicValues(BaseControl& target, const BaseControl& source) {
  target.Position = source.Position;
  target.Size = source.Size;
}

void MobileControls::DuplicateButtonValues(Button& target, const Button& source) {
  DuplicateBasicValues(target, source);
  target.PreserveTextureRatio = source.PreserveTextureRatio;
  target.Toggle = source.Toggle;
  target.TextureDefault = source.TextureDefault;
  target.TexturePressed = source.TexturePressed;
}

}  // namespace Game::Character::Input::Mobile
