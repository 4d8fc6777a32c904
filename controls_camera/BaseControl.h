#pragma once
// A control of the touch-control set: a screen rectangle (fractions of the
// screen, origin top left) that reads the tracked fingers and answers under
// InputKey0 / InputKey1.
#include <string>

#include "controls_camera/ControlSide.h"
#include "controls_camera/ControlType.h"
#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/json/Json.h"
#include "engine/math/Geometry.h"
#include "engine/math/Vec2.h"

namespace Game::Character::Input::Mobile {

class TouchProcessor;
struct SimTouch;

class BaseControl : public vg::Component {
  VG_TYPE(BaseControl)
 public:
  vg::Vec2 Position;  // screen fractions, top left of the rectangle
  vg::Vec2 Size;      // screen fractions
  bool PreserveTextureRatio = true;
  ControlSide Side = ControlSide::Left;
  int DisableInputGroup = 3;  // InputGroup switched off while pressed; 3 = None
  int TouchIndex = -1;        // the captured finger, -1 none
  int TouchIndexAux = -1;
  std::string InputKey0;
  std::string InputKey1;
  bool HideGUI = false;
  int Priority = 1;

  float OperationTimer = 0.0f;
  bool Active = false;
  bool Operating = false;
  int Operations = 0;

  virtual ControlType Type() const { return ControlType::None; }
  virtual void Init(TouchProcessor* processor);
  virtual vg::Json SerializeJSON() const;
  virtual void DeserializeJSON(const vg::Json& data);
  virtual void GameUpdate() {}
  virtual void Draw() {}
  virtual vg::Vec2 GetInputAxis() const { return {}; }
  virtual bool AbortUpdateOtherControls() const { return false; }
  virtual void DetectTouches() {}
  virtual void OnTouchDown();
  virtual void OnTouchUp();

  bool Answers(const std::string& key) const {
    return !key.empty() && (key == InputKey0 || key == InputKey1);
  }
  // The rectangle in screen pixels, origin top left.
  vg::Rect ScreenRect() const;
  // A platform point (origin bottom left) inside the rectangle.
  bool Contains(vg::Vec2 touchPosition) const;
  static vg::Vec2 ScreenSize();

  // Kinds of layout member values, for the checks of layout text.
  enum class LayoutValue { Int, Float, Bool, String, Side };
  // Empty when value is of that kind, else what is wrong ("expected an integer, found string").
  static std::string LayoutValueError(const vg::Json& value, LayoutValue kind);

 protected:
  // Sticks and camera panels take the first free finger that starts on their side. Returns the
  // finger held, or null when none is (a finger gone invalid is let go).
  SimTouch* CaptureBySide();
  SimTouch* Captured(int index) const;
  // Zoom and rotate: two fingers that both started inside the rectangle.
  // True while both are held; justCaptured on the frame they were taken.
  bool CaptureTwoInside(bool& justCaptured);

  TouchProcessor* touchProcessor = nullptr;
};

}  // namespace Game::Character::Input::Mobile
