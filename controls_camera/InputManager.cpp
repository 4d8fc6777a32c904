/*
 * Keeps one input slot per kind of input and lets a single preset fill them each frame. awake
 * numbers the slots, gathers the GameInput components on the same object and picks the current
 * preset. GameUpdate then passes the touch switch to InputWrapper, clears the slots when the
 * preset asks for it, follows a changed InputPreset and hands the whole slot array to the preset.
 * The order matters: the switch and the clearing have to be done before UpdateInput writes fresh
 * values.
 */
#include "controls_camera/InputManager.h"

#include "controls_camera/CameraInstance.h"
#include "controls_camera/InputWrapper.h"
#include "controls_camera/MobileControls.h"
#include "controls_camera/ThirdPersonInput.h"
#include "engine/core/Reflect.h"

namespace Game::Character::Input {

float InputManager::DoubleClickTimeout = 0.25f;
vg::Ref<InputManager> InputManager::instance_;

void InputManager::describe(vg::TypeBuilder<InputManager>& b) {
  b.field("FilterInput", &InputManager::FilterInput)
      .field("InputPreset", &InputManager::InputPreset)
      .field("MobileInput", &InputManager::MobileInput)
      .method("ResetInputArray", &InputManager::ResetInputArray);
}
VG_REGISTER(InputManager, "InputManager")

InputManager* InputManager::Instance() {
  if (instance_) return instance_.get();
  auto* manager = Utils::CameraInstance::CreateInstance<InputManager>("CameraInput");
  if (!manager) return nullptr;
  // A hub made on demand has no scene wiring: give it the game's preset.
  if (manager->object().getComponents<GameInput>().empty()) {
    manager->object().addComponent<ThirdPersonInput>();
    // Collected again because a list gathered before addComponent cannot hold the new preset.
    manager->CollectGameInputs();
    manager->SetInputPreset(manager->InputPreset);
  }
  return manager;
}

void InputManager::awake() {
  // The first hub to wake is the registered one; a later one still sets up its own slots but does
  // not take over.
  if (!instance_) instance_ = this;
  for (int i = 0; i < InputSlotCount; ++i) {
    inputs[i] = Input{};
    inputs[i].Type = static_cast<InputType>(i);
  }
  CollectGameInputs();
  SetInputPreset(InputPreset);
  // Comes after the slots are rebuilt, because assigning Input{} would overwrite the Enabled
  // flags.
  EnableInputGroup(InputGroup::All, true);
}

void InputManager::start() {
#if defined(__ANDROID__)
  // On the phone the touch controls are the input; desktop builds keep the
  // designer's choice (desktop keys, with the touch controls under their own setting).
  MobileInput = true;
#endif
  if (MobileInput) ActivateMobileControls();
}

void InputManager::ActivateMobileControls() {
  if (auto* set = Mobile::MobileControls::Instance()) {
    set->object().setActive(true);
    set->setEnabled(true);
  }
}

void InputManager::onDestroy() {
  // Destroying a second hub must not unregister the first.
  if (instance_.get() == this) instance_.reset();
}

void InputManager::CollectGameInputs() {
  GameInputs.clear();
  for (GameInput* g : object().getComponents<GameInput>()) GameInputs.emplace_back(g);
}

void InputManager::GameUpdate() {
  InputWrapper::Mobile = MobileInput;
  IsValid = true;
  // Presets added after creation (scene wiring, tests) are picked up here.
  if (!currInput) {
    CollectGameInputs();
    SetInputPreset(InputPreset);
  }
  GameInput* preset = currInput.get();
  // The flag is read from the preset in use before any switch below. With it off, values from
  // earlier frames stay valid until they are overwritten.
  if (preset && preset->ResetInputArray) ResetInputArray();
  // When no component matches the wanted type, currInput stays as it is, so the old preset keeps
  // filling the slots and the search is repeated next frame.
  if (preset && preset->PresetType() != InputPreset) {
    SetInputPreset(InputPreset);
    preset = currInput.get();
  }
  if (preset) preset->UpdateInput(inputs);
}

void InputManager::SetInputPreset(Preset preset) {
  auto find = [&]() -> GameInput* {
    for (const auto& g : GameInputs)
      if (g && g->PresetType() == preset) return g.get();
    return nullptr;
  };
  GameInput* found = find();
  // Presets added to the object after creation count too.
  if (!found) {
    CollectGameInputs();
    found = find();
  }
  if (!found) return;
  // Both are written together, so the type check in GameUpdate agrees with a preset chosen by a
  // direct call and does not switch it back.
  currInput = found;
  InputPreset = preset;
}

void InputManager::EnableInputGroup(InputGroup group, bool status) {
  int first = 0, last = -1;
  switch (group) {
    case InputGroup::CameraMove:
      first = 0, last = static_cast<int>(InputType::Aim);
      break;
    case InputGroup::Character:
      first = static_cast<int>(InputType::Fire), last = static_cast<int>(InputType::Action);
      break;
    case InputGroup::All:
      first = 0, last = InputSlotCount - 1;
      break;
    default:
      return;
  }
  // The ranges are inclusive: CameraMove is slots 0 to 5, Character 6 to 17 and All 0 to 18.
  for (int i = first; i <= last; ++i) inputs[i].Enabled = status;
}

void InputManager::ResetInputArray() {
  // Only Valid is dropped; Enabled and the stored value stay. GetInput with a default returns that
  // default until the slot is valid again.
  for (Input& in : inputs) in.Valid = false;
}

}  // namespace Game::Character::Input
