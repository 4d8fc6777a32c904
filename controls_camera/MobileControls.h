#pragma once
// The touch-control set of the demo presets: tracks two fingers itself,
// updates the controls on its object and answers by control name. Layouts
// are text resources "Config/MobileLayouts/" + layout name + "Layout".
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "controls_camera/ControlSide.h"
#include "controls_camera/ControlType.h"
#include "controls_camera/TouchProcessor.h"
#include "engine/core/Component.h"
#include "engine/core/EnumNames.h"
#include "engine/core/Object.h"
#include "engine/json/Json.h"
#include "engine/math/Vec2.h"

namespace Game::Character::Input::Mobile {

class BaseControl;
class Button;
class Zoom;
class Rotate;
class Pan;

class MobileControls : public vg::Component {
  VG_TYPE(MobileControls)
 public:
  enum class Layout : int32_t { Empty = 0, FPS = 1, Orbit = 2, RPG = 3, RTS = 4, ThirdPerson = 5 };
  static constexpr const char* LayoutFolder = "Config/MobileLayouts/";

  // The registered set, else one made as "MobileControls" under the camera root.
  static MobileControls* Instance();
  static MobileControls* Current() { return instance.get(); }

  void awake() override;
  void update() override;
  void lateUpdate() override;  // draws into the debug GUI when it runs
  void onDestroy() override;

  float GetAxis(std::string_view key) const;
  bool GetButton(std::string_view key) const;
  bool GetButtonDown(std::string_view key) const;
  bool GetButtonUp(std::string_view key) const;
  float GetZoom(std::string_view key) const;
  float GetRotation(std::string_view key) const;
  vg::Vec2 GetPan(std::string_view key);

  // A missing or empty resource leaves the controls as they are.
  void LoadLayout(Layout layout);
  vg::Json Serialize() const;
  // Replaces every control; members are keyed by index, "Type" picks the kind. A member
  // without "Type", with an unknown member or a wrong-typed one refuses the whole layout
  // (logged with the control and the field) and the controls stay as they are.
  void Deserialize(const vg::Json& map);

  Button* CreateButton(const std::string& name);
  Zoom* CreateZoom(const std::string& name);
  Rotate* CreateRotation(const std::string& name);
  Pan* CreatePan(const std::string& name);
  BaseControl* CreateMasterControl(const std::string& axis0, const std::string& axis1,
                                   ControlType type, ControlSide side);
  void RemoveMasterControl(ControlSide side);
  void RemoveControl(BaseControl* control);
  bool TryGetControl(std::string_view key, BaseControl*& control) const;
  static void DuplicateBasicValues(BaseControl& target, const BaseControl& source);
  static void DuplicateButtonValues(Button& target, const Button& source);

  TouchProcessor* GetTouchProcessor() { return touchProcessor.get(); }
  // Controls in their update order (priority, then order on the object).
  std::vector<BaseControl*> Controls() const;

 private:
  bool Register();
  template <class T>
  T* AddControl();
  // Deserialize with the layout's file named in the messages of a refused layout.
  void DeserializeFrom(const vg::Json& map, const std::string& source);

  std::unique_ptr<TouchProcessor> touchProcessor;
  bool isPanning = false;
  static vg::Ref<MobileControls> instance;
};

}  // namespace Game::Character::Input::Mobile

VG_ENUM(Game::Character::Input::Mobile::MobileControls::Layout,
        {"Empty", Game::Character::Input::Mobile::MobileControls::Layout::Empty},
        {"FPS", Game::Character::Input::Mobile::MobileControls::Layout::FPS},
        {"Orbit", Game::Character::Input::Mobile::MobileControls::Layout::Orbit},
        {"RPG", Game::Character::Input::Mobile::MobileControls::Layout::RPG},
        {"RTS", Game::Character::Input::Mobile::MobileControls::Layout::RTS},
        {"ThirdPerson", Game::Character::Input::Mobile::MobileControls::Layout::ThirdPerson})
