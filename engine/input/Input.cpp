/*
 * Collects input events as they arrive and turns them into per-frame state. SDL events, or direct
 * calls to the event methods, mainly fill the pending fields; frameStart() then moves these into
 * the fields the getters read, so it must run once per frame before game code asks for input.
 * Keys, touches and mouse movement take this path, and named axes and buttons are worked out from
 * them through the binding table. Overrides by name are looked at before the bindings.
 */
#include "engine/input/Input.h"

#include <SDL.h>

#include <algorithm>
#include <cmath>

#include "engine/core/Log.h"
#include "engine/core/Resources.h"
#include "engine/platform/Platform.h"

#if __has_include("engine/render/Window.h")
#include "engine/render/Window.h"
#define VG_HAVE_WINDOW 1
#endif

namespace vg {

namespace {

// Scancodes name physical key positions, so the result does not depend on the keyboard layout. The
// ranges rely on Key listing its letters, digits and function keys in SDL's order: C is A + 2 in
// both. SDL puts 0 after 9, so both zeros are handled apart. A key without a match gives
// Key::None, which keyEvent() drops.
Key keyFromScancode(SDL_Scancode s) {
  if (s >= SDL_SCANCODE_A && s <= SDL_SCANCODE_Z)
    return static_cast<Key>(static_cast<int>(Key::A) + (s - SDL_SCANCODE_A));
  if (s >= SDL_SCANCODE_1 && s <= SDL_SCANCODE_9)
    return static_cast<Key>(static_cast<int>(Key::Alpha1) + (s - SDL_SCANCODE_1));
  if (s >= SDL_SCANCODE_F1 && s <= SDL_SCANCODE_F12)
    return static_cast<Key>(static_cast<int>(Key::F1) + (s - SDL_SCANCODE_F1));
  if (s >= SDL_SCANCODE_KP_1 && s <= SDL_SCANCODE_KP_9)
    return static_cast<Key>(static_cast<int>(Key::Keypad1) + (s - SDL_SCANCODE_KP_1));
  switch (s) {
    case SDL_SCANCODE_0:
      return Key::Alpha0;
    case SDL_SCANCODE_KP_0:
      return Key::Keypad0;
    case SDL_SCANCODE_SPACE:
      return Key::Space;
    case SDL_SCANCODE_RETURN:
      return Key::Return;
    case SDL_SCANCODE_ESCAPE:
      return Key::Escape;
    case SDL_SCANCODE_TAB:
      return Key::Tab;
    case SDL_SCANCODE_BACKSPACE:
      return Key::Backspace;
    case SDL_SCANCODE_CAPSLOCK:
      return Key::CapsLock;
    case SDL_SCANCODE_DELETE:
      return Key::Delete;
    case SDL_SCANCODE_INSERT:
      return Key::Insert;
    case SDL_SCANCODE_HOME:
      return Key::Home;
    case SDL_SCANCODE_END:
      return Key::End;
    case SDL_SCANCODE_PAGEUP:
      return Key::PageUp;
    case SDL_SCANCODE_PAGEDOWN:
      return Key::PageDown;
    case SDL_SCANCODE_UP:
      return Key::UpArrow;
    case SDL_SCANCODE_DOWN:
      return Key::DownArrow;
    case SDL_SCANCODE_LEFT:
      return Key::LeftArrow;
    case SDL_SCANCODE_RIGHT:
      return Key::RightArrow;
    case SDL_SCANCODE_LSHIFT:
      return Key::LeftShift;
    case SDL_SCANCODE_RSHIFT:
      return Key::RightShift;
    case SDL_SCANCODE_LCTRL:
      return Key::LeftControl;
    case SDL_SCANCODE_RCTRL:
      return Key::RightControl;
    case SDL_SCANCODE_LALT:
      return Key::LeftAlt;
    case SDL_SCANCODE_RALT:
      return Key::RightAlt;
    case SDL_SCANCODE_COMMA:
      return Key::Comma;
    case SDL_SCANCODE_PERIOD:
      return Key::Period;
    case SDL_SCANCODE_MINUS:
      return Key::Minus;
    case SDL_SCANCODE_EQUALS:
      return Key::Equals;
    case SDL_SCANCODE_SLASH:
      return Key::Slash;
    case SDL_SCANCODE_BACKSLASH:
      return Key::Backslash;
    case SDL_SCANCODE_SEMICOLON:
      return Key::Semicolon;
    case SDL_SCANCODE_APOSTROPHE:
      return Key::Quote;
    case SDL_SCANCODE_GRAVE:
      return Key::BackQuote;
    case SDL_SCANCODE_LEFTBRACKET:
      return Key::LeftBracket;
    case SDL_SCANCODE_RIGHTBRACKET:
      return Key::RightBracket;
    case SDL_SCANCODE_KP_PERIOD:
      return Key::KeypadPeriod;
    case SDL_SCANCODE_KP_ENTER:
      return Key::KeypadEnter;
    case SDL_SCANCODE_KP_PLUS:
      return Key::KeypadPlus;
    case SDL_SCANCODE_KP_MINUS:
      return Key::KeypadMinus;
    case SDL_SCANCODE_KP_MULTIPLY:
      return Key::KeypadMultiply;
    case SDL_SCANCODE_KP_DIVIDE:
      return Key::KeypadDivide;
    default:
      return Key::None;
  }
}

}  // namespace

Input::Input(Engine& engine) : engine_(engine) {
  // A project table replaces the built-in one; a broken one is reported and ignored.
  if (auto text = engine.resources().readText("Input/Axes")) {
    std::string error;
    if (!axes_.load(*text, &error)) log::error("Input/Axes.json: " + error);
  }
  // Touches come as touches only; the mouse-as-finger option is ours.
  SDL_SetHint(SDL_HINT_TOUCH_MOUSE_EVENTS, "0");
  SDL_SetHint(SDL_HINT_MOUSE_TOUCH_EVENTS, "0");
  // The window service may not exist yet; frameStart() tries again each frame until it does.
  attachWindow();
}

Input::~Input() = default;

Input& Input::current() {
  return Engine::current().service<Input>();
}

void Input::attachWindow() {
#ifdef VG_HAVE_WINDOW
  if (windowAttached_) return;
  if (Window* w = engine_.findService<Window>()) {
    w->events.add([this](const SDL_Event& e) { handleSdlEvent(e); });
    windowAttached_ = true;
  }
#endif
}

// Records edges apart from the held state, so a key pressed and released between two frames still
// reports both down and up, though it is not seen as held. Repeated downs of a held key add no new
// edge.
void Input::keyEvent(Key key, bool down) {
  if (key == Key::None) return;
  const size_t i = idx(key);
  if (down) {
    if (!pendingHeld_[i]) pendingDown_[i] = true;
    pendingHeld_[i] = true;
  } else {
    if (pendingHeld_[i]) pendingUp_[i] = true;
    pendingHeld_[i] = false;
  }
}

void Input::mouseMoveEvent(Vec2 position) {
  // The first position has nothing to be measured from and adds no delta. After that, moving from
  // (100, 50) to (110, 45) adds (10, -5), and several moves in one frame add up.
  if (pendingMouseMoved_ || mousePresent_) pendingMouseDelta_ += position - pendingMousePosition_;
  pendingMousePosition_ = position;
  pendingMouseMoved_ = true;
  if (mouseActsAsTouch && pendingHeld_[idx(Key::Mouse0)])
    touchEvent(0, TouchPhase::Moved, position);
}

void Input::mouseMotionEvent(Vec2 delta) {
  pendingMouseDelta_ += delta;
}

void Input::mouseButtonEvent(int button, bool down) {
  if (button < 0 || button > 2) return;
  // Read before keyEvent() changes it, so that only a real press or release starts or ends the
  // simulated finger.
  const bool was = pendingHeld_[idx(mouseKey(button))];
  keyEvent(mouseKey(button), down);
  if (mouseActsAsTouch && button == 0 && was != down)
    touchEvent(0, down ? TouchPhase::Began : TouchPhase::Ended, pendingMousePosition_);
}

void Input::scrollEvent(Vec2 steps) {
  pendingScroll_ += steps;
}

void Input::touchEvent(int fingerId, TouchPhase phase, Vec2 position) {
  pendingTouches_.push_back({fingerId, phase, position});
}

// Only the last state before frameStart() counts: focus lost and regained between two frames
// changes nothing.
void Input::focusEvent(bool focused) {
  pendingFocused_ = focused;
}

void Input::setButtonOverride(const std::string& name, bool held) {
  if (held)
    pendingButtonOverride_.insert(name);
  else
    pendingButtonOverride_.erase(name);
}

// Queues releases and cancels instead of clearing the state, so game code gets to see an up edge
// or a Canceled phase at the next frameStart(). Touches already over are skipped, as
// applyTouchEvents() drops them anyway. Axis overrides go at once.
void Input::releaseAll() {
  for (int i = 0; i < kKeyCount; ++i)
    if (pendingHeld_[i]) keyEvent(static_cast<Key>(i), false);
  for (const Touch& t : touches_)
    if (t.phase != TouchPhase::Ended && t.phase != TouchPhase::Canceled)
      touchEvent(t.fingerId, TouchPhase::Canceled, t.position);
  axisOverride_.clear();
  pendingButtonOverride_.clear();
}

// The flag is kept even when SDL video is not running; handleSdlEvent() uses it to choose between
// relative and absolute motion.
void Input::setCursorLocked(bool locked) {
  cursorLocked_ = locked;
  if (SDL_WasInit(SDL_INIT_VIDEO)) SDL_SetRelativeMouseMode(locked ? SDL_TRUE : SDL_FALSE);
}

void Input::setCursorVisible(bool visible) {
  cursorVisible_ = visible;
  if (SDL_WasInit(SDL_INIT_VIDEO)) SDL_ShowCursor(visible ? SDL_ENABLE : SDL_DISABLE);
}

int Input::sdlFingerSlot(int64_t sdlFinger, bool create) {
  for (auto& [id, slot] : sdlFingers_)
    if (id == sdlFinger) return slot;
  if (!create) return -1;
  // Smallest id not taken, as phones number fingers.
  int slot = 0;
  // A slot also counts as taken while its ended touch is still listed, so a new finger is not
  // mistaken for the old one. With 0 and 2 taken the result is 1; the break leaves before the
  // increment.
  for (bool taken = true; taken; ++slot) {
    taken = false;
    for (auto& f : sdlFingers_) taken |= f.second == slot;
    for (const Touch& t : touches_) taken |= t.fingerId == slot;
    if (!taken) break;
  }
  sdlFingers_.push_back({sdlFinger, slot});
  return slot;
}

void Input::handleSdlEvent(const SDL_Event& e) {
  const float h = static_cast<float>(engine_.platform().screenHeight());
  const float w = static_cast<float>(engine_.platform().screenWidth());
  switch (e.type) {
    case SDL_KEYDOWN:
    case SDL_KEYUP:
      if (!e.key.repeat) keyEvent(keyFromScancode(e.key.keysym.scancode), e.type == SDL_KEYDOWN);
      break;
    case SDL_MOUSEMOTION:
      // Skips mouse events that SDL makes up from touches, which would report a finger twice.
      if (e.motion.which == SDL_TOUCH_MOUSEID) break;
      // SDL counts y downward from the top, while here it grows upward: with a height of 1080, y
      // 100 becomes 980. While locked, only the movement counts, with its y sign turned as well.
      if (cursorLocked_)
        mouseMotionEvent({static_cast<float>(e.motion.xrel), -static_cast<float>(e.motion.yrel)});
      else
        mouseMoveEvent({static_cast<float>(e.motion.x), h - static_cast<float>(e.motion.y)});
      mousePresent_ = true;
      break;
    case SDL_MOUSEBUTTONDOWN:
    case SDL_MOUSEBUTTONUP: {
      if (e.button.which == SDL_TOUCH_MOUSEID) break;
      const int b = e.button.button == SDL_BUTTON_LEFT     ? 0
                    : e.button.button == SDL_BUTTON_RIGHT  ? 1
                    : e.button.button == SDL_BUTTON_MIDDLE ? 2
                                                           : -1;
      mousePresent_ = true;
      mouseButtonEvent(b, e.type == SDL_MOUSEBUTTONDOWN);
      break;
    }
    case SDL_MOUSEWHEEL:
      scrollEvent({static_cast<float>(e.wheel.x), static_cast<float>(e.wheel.y)});
      break;
    case SDL_FINGERDOWN:
    case SDL_FINGERMOTION:
    case SDL_FINGERUP: {
      touchSeen_ = true;
      // Finger coordinates run from 0 to 1, so they are scaled to the screen: y 0.25 at a height
      // of 1080 gives 810.
      const Vec2 p{e.tfinger.x * w, h - e.tfinger.y * h};
      const int slot = sdlFingerSlot(e.tfinger.fingerId, e.type == SDL_FINGERDOWN);
      if (slot < 0) break;
      touchEvent(slot,
                 e.type == SDL_FINGERDOWN ? TouchPhase::Began
                 : e.type == SDL_FINGERUP ? TouchPhase::Ended
                                          : TouchPhase::Moved,
                 p);
      if (e.type == SDL_FINGERUP)
        std::erase_if(sdlFingers_, [&](const auto& f) { return f.first == e.tfinger.fingerId; });
      break;
    }
    case SDL_WINDOWEVENT:
      if (e.window.event == SDL_WINDOWEVENT_FOCUS_LOST)
        focusEvent(false);
      else if (e.window.event == SDL_WINDOWEVENT_FOCUS_GAINED)
        focusEvent(true);
      else if (e.window.event == SDL_WINDOWEVENT_LEAVE)
        mousePresent_ = false;
      break;
    default:
      break;
  }
}

// Applies the queued touch events in order, giving each finger at most one begin or end per frame.
// A tap that starts and ends between two frames shows as Began in the first frame, Ended in the
// second, and is gone in the third.
void Input::applyTouchEvents(double now) {
  // Touches that ended or were cancelled last frame are gone now.
  std::erase_if(touches_, [](const Touch& t) {
    return t.phase == TouchPhase::Ended || t.phase == TouchPhase::Canceled;
  });
  for (Touch& t : touches_) {
    t.phase = TouchPhase::Stationary;
    t.deltaPosition = Vec2::zero();
  }
  std::vector<TouchEvent> events;
  // Empties the queue first, since events held back below are pushed onto it again and must come
  // before those that arrive later.
  events.swap(pendingTouches_);
  std::vector<int> changed;  // fingers that began or ended this frame
  for (size_t i = 0; i < events.size(); ++i) {
    const TouchEvent& ev = events[i];
    auto it = std::find_if(touches_.begin(), touches_.end(),
                           [&](const Touch& t) { return t.fingerId == ev.fingerId; });
    // A finger that already began or ended this frame keeps that phase for one
    // frame: later events for it wait, so no phase is ever skipped.
    if (std::find(changed.begin(), changed.end(), ev.fingerId) != changed.end() &&
        (ev.phase != TouchPhase::Moved || it == touches_.end())) {
      pendingTouches_.push_back(ev);
      continue;
    }
    if (ev.phase == TouchPhase::Began) {
      if (it != touches_.end()) continue;  // already down: a repeated began means nothing
      Touch t;
      t.fingerId = ev.fingerId;
      t.position = ev.position;
      t.phase = TouchPhase::Began;
      // Measured from the last lift to this press. Each quick tap nearby adds one, so three in a
      // row count 1, 2, 3; otherwise the count restarts at 1.
      const bool repeat = now - lastTapTime_ <= doubleTapTime &&
                          distance(ev.position, lastTapPosition_) <= doubleTapDistance;
      t.tapCount = repeat ? lastTapCount_ + 1 : 1;
      touchTracks_[t.fingerId].lastChange = now;
      touches_.push_back(t);
      changed.push_back(ev.fingerId);
      continue;
    }
    if (it == touches_.end()) continue;  // moves or ends of a finger we never saw go down
    Touch& t = *it;
    TouchTrack& track = touchTracks_[t.fingerId];
    if (ev.phase == TouchPhase::Moved) {
      if (ev.position == t.position) continue;
      t.deltaPosition += ev.position - t.position;
      t.position = ev.position;
      t.deltaTime = static_cast<float>(now - track.lastChange);
      track.lastChange = now;
      // A finger that began this frame stays Began even if it also moved.
      if (t.phase == TouchPhase::Stationary) t.phase = TouchPhase::Moved;
      continue;
    }
    // Ended or cancelled.
    if (ev.position != t.position) {
      t.deltaPosition += ev.position - t.position;
      t.position = ev.position;
    }
    t.deltaTime = static_cast<float>(now - track.lastChange);
    t.phase = ev.phase;
    changed.push_back(ev.fingerId);
    // A cancelled touch is no tap, so it leaves the double-tap record alone.
    if (ev.phase == TouchPhase::Ended) {
      lastTapTime_ = now;
      lastTapPosition_ = t.position;
      lastTapCount_ = t.tapCount;
    }
  }
}

// Each side counts once however many of its keys are held, and both sides together cancel to 0, so
// the result is -1, 0 or 1.
float Input::rawKeyAxis(const AxisBinding& b) const {
  float v = 0.0f;
  for (Key k : b.positive)
    if (held_[idx(k)]) {
      v += 1.0f;
      break;
    }
  for (Key k : b.negative)
    if (held_[idx(k)]) {
      v -= 1.0f;
      break;
    }
  return b.invert ? -v : v;
}

void Input::updateAxes(float dt) {
  // Key axes ramp toward the raw value as the legacy table describes.
  for (const AxisBinding& b : axes_.bindings()) {
    // Axes without negative keys are skipped, because getAxis() reads them raw.
    if (b.source != AxisSource::Keys || b.negative.empty()) continue;
    AxisState& s = axisState_[b.name];
    const float target = rawKeyAxis(b);
    if (b.snap && target != 0.0f && s.value * target < 0.0f) s.value = 0.0f;
    if (target != 0.0f) {
      // With a sensitivity of 3 and a dt of 0.02 the value rises by 0.06 a frame and gets from 0
      // to 1 in 17 frames.
      s.value = math::moveTowards(s.value, target, b.sensitivity * dt);
    } else {
      const float step = b.gravity * dt;
      // Stops at 0 when less than a step is left: 0.05 with a step of 0.06 gives 0, not -0.01,
      // which would make the value swing around zero.
      s.value = std::fabs(s.value) <= step ? 0.0f : s.value - math::sign(s.value) * step;
    }
  }
}

void Input::frameStart() {
  attachWindow();
  const double now = engine_.clock().unscaledTime;
  // pendingHeld_ carries on between frames, while the down and up edges are cleared once taken, so
  // each edge is seen for one frame.
  held_ = pendingHeld_;
  down_ = pendingDown_;
  up_ = pendingUp_;
  pendingDown_.reset();
  pendingUp_.reset();
  mouseDelta_ = pendingMouseDelta_;
  pendingMouseDelta_ = Vec2::zero();
  if (pendingMouseMoved_) {
    mousePosition_ = pendingMousePosition_;
    mousePresent_ = true;
    pendingMouseMoved_ = false;
  }
  scrollDelta_ = pendingScroll_;
  pendingScroll_ = Vec2::zero();
  applyTouchEvents(now);
  // Runs after keys and touches were taken, so the releases that releaseAll() queues show up next
  // frame. Button overrides are copied further down, so those end in this one.
  if (pendingFocused_ != focused_) {
    focused_ = pendingFocused_;
    // Keys held while the window loses focus never see their release.
    if (!focused_) releaseAll();
    focusChanged.invoke(focused_);
  }
  buttonOverridePrev_ = std::move(buttonOverride_);
  buttonOverride_ = pendingButtonOverride_;
  virtual_.newFrame(engine_.clock().frameCount);
  // Reads held_, so it has to follow the copy above. It runs on unscaled time, so axes keep
  // responding while the game is paused.
  updateAxes(engine_.clock().unscaledDeltaTime);
}

float Input::getAxisRaw(std::string_view name) const {
  if (auto it = axisOverride_.find(std::string(name)); it != axisOverride_.end()) return it->second;
  const AxisBinding* b = axes_.find(name);
  if (!b) return 0.0f;
  float v = 0.0f;
  switch (b->source) {
    case AxisSource::Keys:
      v = rawKeyAxis(*b);
      break;
    case AxisSource::MouseX:
      v = mouseDelta_.x * b->sensitivity;
      break;
    case AxisSource::MouseY:
      v = mouseDelta_.y * b->sensitivity;
      break;
    case AxisSource::MouseScroll:
      v = scrollDelta_.y * b->sensitivity;
      break;
  }
  // rawKeyAxis() has already inverted key axes; doing it again would undo it.
  if (b->source != AxisSource::Keys && b->invert) v = -v;
  return std::fabs(v) < b->dead ? 0.0f : v;
}

float Input::getAxis(std::string_view name) const {
  if (auto it = axisOverride_.find(std::string(name)); it != axisOverride_.end()) return it->second;
  const AxisBinding* b = axes_.find(name);
  if (!b) return 0.0f;
  if (b->source != AxisSource::Keys || b->negative.empty()) return getAxisRaw(name);
  auto it = axisState_.find(b->name);
  const float v = it == axisState_.end() ? 0.0f : it->second.value;
  return std::fabs(v) < b->dead ? 0.0f : v;
}

bool Input::getButton(std::string_view name) const {
  if (buttonOverride_.count(std::string(name))) return true;
  const AxisBinding* b = axes_.find(name);
  if (!b) return false;
  for (Key k : b->positive)
    if (held_[idx(k)]) return true;
  return false;
}

bool Input::getButtonDown(std::string_view name) const {
  const std::string n(name);
  // The edge of an override is found by comparing this frame's set with the last one, and is
  // reported even if a bound key is already held.
  if (buttonOverride_.count(n) && !buttonOverridePrev_.count(n)) return true;
  const AxisBinding* b = axes_.find(name);
  if (!b) return false;
  for (Key k : b->positive)
    if (down_[idx(k)]) return true;
  return false;
}

bool Input::getButtonUp(std::string_view name) const {
  const std::string n(name);
  if (!buttonOverride_.count(n) && buttonOverridePrev_.count(n)) return true;
  const AxisBinding* b = axes_.find(name);
  if (!b) return false;
  for (Key k : b->positive)
    if (up_[idx(k)]) return true;
  return false;
}

}  // namespace vg
