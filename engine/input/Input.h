#pragma once
// Keyboard, mouse and touch state for the frame, the named axes and buttons,
// and the entry points the window layer and input scripts feed. A service:
// engine.service<Input>(); polled at frame start, before anything reads it.
//
// Positions are in screen pixels with the origin at the bottom left.
// Events arriving between frames show up in the next frame: a key pressed and
// released within one frame reads down and up that frame, held never.
#include <bitset>
#include <string>
#include <string_view>
#include <unordered_map>
#include <unordered_set>
#include <vector>

#include "engine/core/Engine.h"
#include "engine/input/InputAxes.h"
#include "engine/input/Key.h"
#include "engine/input/Touch.h"
#include "engine/input/VirtualInput.h"

union SDL_Event;

namespace vg {

class Input : public EngineModule {
 public:
  explicit Input(Engine& engine);
  ~Input() override;
  // The current engine's input service.
  static Input& current();

  // Options.
  bool mouseActsAsTouch = false;    // the left button drives finger 0 (desktop testing of touch UI)
  float doubleTapTime = 0.3f;       // seconds between taps that count up tapCount
  float doubleTapDistance = 40.0f;  // pixels

  // Keys and mouse buttons (Key::Mouse0..2).
  bool getKey(Key key) const { return held_[idx(key)]; }
  bool getKeyDown(Key key) const { return down_[idx(key)]; }
  bool getKeyUp(Key key) const { return up_[idx(key)]; }
  bool anyKey() const { return held_.any(); }
  bool anyKeyDown() const { return down_.any(); }

  // Mouse.
  Vec2 mousePosition() const { return mousePosition_; }
  Vec2 mouseDelta() const { return mouseDelta_; }         // pixels moved this frame
  Vec2 mouseScrollDelta() const { return scrollDelta_; }  // wheel steps this frame, y up
  bool getMouseButton(int button) const {
    return button >= 0 && button < 3 && getKey(mouseKey(button));
  }
  bool getMouseButtonDown(int button) const {
    return button >= 0 && button < 3 && getKeyDown(mouseKey(button));
  }
  bool getMouseButtonUp(int button) const {
    return button >= 0 && button < 3 && getKeyUp(mouseKey(button));
  }
  bool mousePresent() const { return mousePresent_; }
  void setCursorLocked(bool locked);
  bool cursorLocked() const { return cursorLocked_; }
  void setCursorVisible(bool visible);
  bool cursorVisible() const { return cursorVisible_; }

  // Focus (the window's); focusChanged fires at the frame start that sees the change.
  bool hasFocus() const { return focused_; }
  Event<bool> focusChanged;

  // Touches of this frame, in the order the fingers went down.
  int touchCount() const { return static_cast<int>(touches_.size()); }
  const Touch& getTouch(int index) const { return touches_.at(index); }
  const std::vector<Touch>& touches() const { return touches_; }
  bool touchSupported() const { return touchSeen_ || mouseActsAsTouch; }

  // Named axes and buttons of the table; unknown names read 0 / false.
  float getAxis(std::string_view name) const;
  float getAxisRaw(std::string_view name) const;
  bool getButton(std::string_view name) const;
  bool getButtonDown(std::string_view name) const;
  bool getButtonUp(std::string_view name) const;
  InputAxes& axes() { return axes_; }
  // The on-screen controls' named axes and buttons.
  VirtualInput& virtualInput() { return virtual_; }

  // Scripts: an axis held at a value until cleared; a named button held.
  void setAxisOverride(const std::string& name, float value) { axisOverride_[name] = value; }
  void clearAxisOverride(const std::string& name) { axisOverride_.erase(name); }
  void setButtonOverride(const std::string& name, bool held);

  // Raw events (window layer, scripts, tests).
  void keyEvent(Key key, bool down);
  void mouseMoveEvent(Vec2 position);
  void mouseMotionEvent(Vec2 delta);  // relative motion (cursor locked)
  void mouseButtonEvent(int button, bool down);
  void scrollEvent(Vec2 steps);
  void touchEvent(int fingerId, TouchPhase phase, Vec2 position);
  void focusEvent(bool focused);
  void handleSdlEvent(const SDL_Event& event);
  // Lets go of everything held (focus lost, scene reset in tests).
  void releaseAll();

  int order() const override { return -100; }
  void frameStart() override;

 private:
  struct TouchEvent {
    int fingerId;
    TouchPhase phase;
    Vec2 position;
  };
  struct AxisState {
    float value = 0.0f;
  };
  struct TouchTrack {
    double lastChange = 0.0;
  };
  static size_t idx(Key k) { return static_cast<size_t>(k); }
  static Key mouseKey(int button) {
    return static_cast<Key>(static_cast<int>(Key::Mouse0) + button);
  }
  void attachWindow();
  void applyTouchEvents(double now);
  void updateAxes(float dt);
  float rawKeyAxis(const AxisBinding& b) const;
  int sdlFingerSlot(int64_t sdlFinger, bool create);

  Engine& engine_;
  InputAxes axes_;
  VirtualInput virtual_;
  std::bitset<kKeyCount> held_, down_, up_;
  std::bitset<kKeyCount> pendingHeld_, pendingDown_, pendingUp_;
  Vec2 mousePosition_, pendingMousePosition_;
  Vec2 mouseDelta_, pendingMouseDelta_;
  Vec2 scrollDelta_, pendingScroll_;
  bool mousePresent_ = false;
  bool pendingMouseMoved_ = false;
  bool cursorLocked_ = false;
  bool cursorVisible_ = true;
  bool focused_ = true;
  bool pendingFocused_ = true;
  bool touchSeen_ = false;
  std::vector<Touch> touches_;
  std::vector<TouchEvent> pendingTouches_;
  std::unordered_map<int, TouchTrack> touchTracks_;
  Vec2 lastTapPosition_;
  double lastTapTime_ = -1e9;
  int lastTapCount_ = 0;
  std::unordered_map<std::string, float> axisOverride_;
  std::unordered_set<std::string> pendingButtonOverride_, buttonOverride_, buttonOverridePrev_;
  std::unordered_map<std::string, AxisState> axisState_;
  std::vector<std::pair<int64_t, int>> sdlFingers_;
  bool windowAttached_ = false;
};

}  // namespace vg
