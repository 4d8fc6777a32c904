#pragma once
// The input hub: the player's intent for the current frame, one typed slot per
// kind of input, cleared and refilled once per frame by the active preset.
// Everything that acts on input reads slots, never the touch screen or the axes.
#include <vector>

#include "controls_camera/GameInput.h"
#include "controls_camera/Input.h"
#include "engine/core/Component.h"
#include "engine/core/Object.h"

namespace Game::Character::Input {

class InputManager : public vg::Component {
  VG_TYPE(InputManager)
 public:
  using Preset = Game::Character::Input::InputPreset;

  // Designer fields.
  bool FilterInput = true;                   // the demo presets smooth the pointer position
  Preset InputPreset = Preset::ThirdPerson;  // wanted preset; followed at the next update
  bool MobileInput = false;  // touch input is on (set at start outside desktop builds)

  // False until the first GameUpdate.
  bool IsValid = false;

  // Longest gap between two clicks that the demo presets take as a double click.
  static float DoubleClickTimeout;

  // The registered hub; when none exists it is created as "CameraInput" under
  // the camera root, with the third-person preset when the object carries none.
  static InputManager* Instance();
  // The registered hub without creating one.
  static InputManager* Current() { return instance_.get(); }

  void awake() override;
  void start() override;
  void onDestroy() override;

  // Once per frame, first thing of the camera manager's frame; nothing else calls it.
  void GameUpdate();

  Input& GetInput(InputType type) { return inputs[static_cast<int>(type)]; }
  const Input& GetInput(InputType type) const { return inputs[static_cast<int>(type)]; }
  template <class T>
  T GetInput(InputType type, T defaultValue) const {
    const Input& in = GetInput(type);
    return in.Valid ? in.As<T>(defaultValue) : defaultValue;
  }
  InputArray& GetInputArray() { return inputs; }
  GameInput* GetInputPresetCurrent() const { return currInput.get(); }
  const std::vector<vg::Ref<GameInput>>& GetGameInputs() const { return GameInputs; }

  // First preset on this object of that type; nothing changes when none matches.
  void SetInputPreset(Preset preset);
  // None (or any other value) changes nothing.
  void EnableInputGroup(InputGroup group, bool status);
  void ResetInputArray();

 private:
  void CollectGameInputs();
  void ActivateMobileControls();

  InputArray inputs;
  std::vector<vg::Ref<GameInput>> GameInputs;
  vg::Ref<GameInput> currInput;
  static vg::Ref<InputManager> instance_;
};

}  // namespace Game::Character::Input
