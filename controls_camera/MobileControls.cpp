/*
 * Runs a set of touch controls that sit as components on one object and answers input queries by
 * key. One instance at a time is registered; it owns the touch processor that its controls are
 * initialised with. A frame goes from scanning touches to updating the controls in priority order,
 * then drawing in lateUpdate. Queries look up a control by key, check its type and read its
 * current state. Layouts are checked in full before the old controls are destroyed and new ones
 * built.
 */
#include "controls_camera/MobileControls.h"

#include <algorithm>
#include <span>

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
  // The result is taken from the static that Register sets, not from what CreateInstance returns.
  if (!instance) Utils::CameraInstance::CreateInstance<MobileControls>("MobileControls");
  return instance.get();
}

bool MobileControls::Register() {
  // The first set to register wins. Another one gets false and stays idle, but its update tries
  // again each frame, so it can take over once the registered set is gone.
  if (instance && instance.get() != this) return false;
  if (instance) return true;
  instance = this;
  touchProcessor = std::make_unique<TouchProcessor>(2);
  // Controls already on the object get the processor here; those added later get it in AddControl.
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
  // Higher Priority comes first, and the stable sort keeps object order among equals: priorities
  // 0, 5, 0 give the second control, then the first, then the third.
  std::stable_sort(list.begin(), list.end(),
                   [](BaseControl* a, BaseControl* b) { return a->Priority > b->Priority; });
  return list;
}

void MobileControls::update() {
  if (!Register()) return;
  // Touches are scanned before the controls update, so that they work from this frame's input.
  touchProcessor->ScanInput();
  for (BaseControl* c : Controls()) c->GameUpdate();
}

void MobileControls::lateUpdate() {
  // A set that failed to register neither updates nor draws.
  if (instance.get() != this) return;
  for (BaseControl* c : Controls()) c->Draw();
}

bool MobileControls::TryGetControl(std::string_view key, BaseControl*& control) const {
  const std::string k(key);
  // The first match in priority order wins, so a high-priority control hides a lower one that
  // answers to the same key.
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
  // The first key reads the horizontal axis; another key the control answers to reads the vertical
  // one.
  return key == c->InputKey0 ? c->GetInputAxis().x : c->GetInputAxis().y;
}

namespace {
const Button* asButton(const BaseControl* c) {
  // The type test is what makes the downcast valid, so Type() must agree with the real class of
  // the control.
  return c && c->Type() == ControlType::Button ? static_cast<const Button*>(c) : nullptr;
}
}  // namespace

bool MobileControls::GetButton(std::string_view key) const {
  BaseControl* c = nullptr;
  // The return value can be ignored: a failed lookup sets c to null, and asButton turns null or
  // another kind of control into null.
  TryGetControl(key, c);
  const Button* b = asButton(c);
  return b && b->pressed;
}

bool MobileControls::GetButtonDown(std::string_view key) const {
  BaseControl* c = nullptr;
  TryGetControl(key, c);
  const Button* b = asButton(c);
  // Begin and End are states of the button, while GetButton reads its pressed flag.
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
  // A running pan silences zoom and rotation. The flag is whatever the last GetPan call left, so
  // GetPan has to be asked first for this frame's pan to count.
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
  // Needs an active pan control with an operation count of at least 4. Otherwise, even for an
  // unknown key, the pan flag is cleared and zoom and rotation can answer again.
  if (TryGetControl(key, c) && c->Type() == ControlType::Pan && c->Active && c->Operations >= 4) {
    isPanning = true;
    return static_cast<Pan*>(c)->PanPosition;
  }
  isPanning = false;
  return {};
}

void MobileControls::LoadLayout(Layout layout) {
  // FPS reads the resource "Config/MobileLayouts/FPSLayout"; a value without a name falls back to
  // the Empty layout. The .json name below is used just for messages.
  const std::string name(vg::enumName(layout).value_or("Empty"));
  const auto text = vg::engine().resources().readText(LayoutFolder + name + "Layout");
  if (!text || text->empty()) return;
  const std::string file = std::string(LayoutFolder) + name + "Layout.json";
  // Parsing runs with exceptions off, so bad text comes back as a discarded value and is tested
  // below.
  const vg::Json map = vg::Json::parse(*text, nullptr, false);
  if (map.is_discarded() || !map.is_object()) {
    vg::log::error("MobileControls: " + file + " is not a JSON object", &object());
    return;
  }
  DeserializeFrom(map, file);
}

vg::Json MobileControls::Serialize() const {
  vg::Json map = vg::Json::object();
  int index = 0;
  // Numbered "0", "1" and so on in object order, not priority order; Priority is among the members
  // a layout can carry.
  for (BaseControl* c : object().getComponents<BaseControl>())
    map[std::to_string(index++)] = c->SerializeJSON();
  return map;
}

template <class T>
T* MobileControls::AddControl() {
  // Before Register has run the processor is still null. Register then initialises the controls it
  // finds on the object, so an early addition is connected later.
  T* c = object().addComponent<T>();
  c->Init(touchProcessor.get());
  return c;
}

namespace {

using Kind = BaseControl::LayoutValue;
// One allowed member name and the kind of value it must hold. A field newly read from layouts has
// to be listed in the tables below too, or checkMember refuses the layout as having an unknown
// member.
struct LayoutKey {
  const char* key;
  Kind kind;
};

// The members a layout control may have: the common ones, then those of its type.
constexpr LayoutKey kCommonKeys[] = {
    {"Type", Kind::Int},          {"PositionX", Kind::Float},  {"PositionY", Kind::Float},
    {"SizeX", Kind::Float},       {"SizeY", Kind::Float},      {"PreserveTextureRatio", Kind::Bool},
    {"Side", Kind::Side},         {"InputGroup", Kind::Int},   {"TouchIndex", Kind::Int},
    {"TouchIndexAux", Kind::Int}, {"InputKey0", Kind::String}, {"InputKey1", Kind::String},
    {"HideGUI", Kind::Bool},      {"Priority", Kind::Int}};
constexpr LayoutKey kButtonKeys[] = {
    {"Toggle", Kind::Bool},           {"HoldDrag", Kind::Bool},
    {"InvalidateOnDrag", Kind::Bool}, {"HoldTimeout", Kind::Float},
    {"TextureDefault", Kind::String}, {"TexturePressed", Kind::String}};
constexpr LayoutKey kStickKeys[] = {{"CircleSize", Kind::Float},
                                    {"HitSize", Kind::Float},
                                    {"Sensitivity", Kind::Float},
                                    {"MoveControlsCircle", Kind::String},
                                    {"MoveControlsHit", Kind::String}};
constexpr LayoutKey kCameraPanelKeys[] = {{"SensitivityX", Kind::Float},
                                          {"SensitivityY", Kind::Float}};
// Sensitivity is listed per type and not among the common keys, because buttons and camera panels
// do not accept it.
constexpr LayoutKey kZoomKeys[] = {{"Sensitivity", Kind::Float}, {"ReverseZoom", Kind::Bool}};
constexpr LayoutKey kRotateKeys[] = {{"Sensitivity", Kind::Float}};
constexpr LayoutKey kPanKeys[] = {{"Sensitivity", Kind::Float}, {"DoublePan", Kind::Bool}};

// Has to cover the same types as the switch in DeserializeFrom: an empty result tells checkMember
// that the type is not built, and the other members then go unchecked.
std::span<const LayoutKey> ownKeys(ControlType type) {
  switch (type) {
    case ControlType::Stick:
      return kStickKeys;
    case ControlType::CameraPanel:
      return kCameraPanelKeys;
    case ControlType::Button:
      return kButtonKeys;
    case ControlType::Zoom:
      return kZoomKeys;
    case ControlType::Rotate:
      return kRotateKeys;
    case ControlType::Pan:
      return kPanKeys;
    default:
      return {};
  }
}

// Empty when the member can be built; else what is wrong with it, naming the field.
std::string checkMember(const vg::Json& member) {
  if (!member.is_object() || !member.contains("Type")) return "has no \"Type\"";
  // Type is verified before it is read as an int, since the conversion would fail on a string or
  // an object.
  if (std::string e = BaseControl::LayoutValueError(member["Type"], Kind::Int); !e.empty())
    return "field 'Type': " + e;
  const auto type = static_cast<ControlType>(member["Type"].get<int>());
  const auto own = ownKeys(type);
  if (own.empty()) return {};  // a type the set does not build is skipped
  for (const auto& [key, value] : member.items()) {
    // A name found in neither table stays null here and refuses the layout, so a misspelt field is
    // reported instead of silently ignored.
    const LayoutKey* known = nullptr;
    for (const LayoutKey& k : kCommonKeys)
      if (key == k.key) known = &k;
    for (const LayoutKey& k : own)
      if (key == k.key) known = &k;
    if (!known) return "unknown member '" + key + "'";
    if (std::string e = BaseControl::LayoutValueError(value, known->kind); !e.empty())
      return "field '" + key + "': " + e;
  }
  return {};
}

}  // namespace

void MobileControls::Deserialize(const vg::Json& map) {
  DeserializeFrom(map, "layout");
}

void MobileControls::DeserializeFrom(const vg::Json& map, const std::string& source) {
  // Checked whole before anything is replaced: a broken layout leaves the controls as they are.
  if (!map.is_object()) {
    vg::log::error("MobileControls: " + source + ": expected an object of controls, found " +
                       vg::json::typeName(map),
                   &object());
    return;
  }
  for (const auto& [key, member] : map.items()) {
    if (std::string error = checkMember(member); !error.empty()) {
      // The text names the control by its index and, if it has one, its first key: control '3'
      // (Fire). The object test comes first because a member may be any JSON value.
      std::string control = "control '" + key + "'";
      if (member.is_object() && member.contains("InputKey0") && member["InputKey0"].is_string() &&
          !member["InputKey0"].get<std::string>().empty())
        control += " (" + member["InputKey0"].get<std::string>() + ")";
      vg::log::error("MobileControls: " + source + ": " + control + ": " + error, &object());
      return;
    }
  }
  // The old controls go at once, so they are not found by key or by side while the new ones are
  // added.
  for (BaseControl* c : object().getComponents<BaseControl>()) vg::engine().destroyImmediate(c);
  // The second pass can read members without further checks, because the first pass has verified
  // those of every type built here.
  for (const auto& [key, member] : map.items()) {
    BaseControl* c = nullptr;
    const auto type = static_cast<ControlType>(member["Type"].get<int>());
    switch (type) {
      case ControlType::Stick:
      case ControlType::CameraPanel:
        // Creating a master control clears its side first, so of two sticks with the same Side the
        // later member remains. A missing Side counts as 0.
        c = CreateMasterControl(member.value("InputKey0", std::string()),
                                member.value("InputKey1", std::string()), type,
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
    // Fields are filled in after creation; c is null for a type that is not built.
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
  // The side is cleared before the type is looked at, so a type other than Stick or CameraPanel
  // still empties it and returns null.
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
  // Matches on Side alone, whatever the control's type.
  for (BaseControl* c : object().getComponents<BaseControl>())
    if (c->Side == side) vg::engine().destroyImmediate(c);
}

void MobileControls::RemoveControl(BaseControl* control) {
  // Null and controls that belong to another object are ignored.
  if (control && &control->object() == &object()) vg::engine().destroyImmediate(control);
}

// Copies placement only; the target keeps its own keys, side and priority.
void MobileControls::DuplicateBasicValues(BaseControl& target, const BaseControl& source) {
  target.Position = source.Position;
  target.Size = source.Size;
}

// Adds the look and the toggle mode to the placement. HoldDrag, InvalidateOnDrag and HoldTimeout
// stay as the target has them.
void MobileControls::DuplicateButtonValues(Button& target, const Button& source) {
  DuplicateBasicValues(target, source);
  target.PreserveTextureRatio = source.PreserveTextureRatio;
  target.Toggle = source.Toggle;
  target.TextureDefault = source.TextureDefault;
  target.TexturePressed = source.TexturePressed;
}

}  // namespace Game::Character::Input::Mobile
