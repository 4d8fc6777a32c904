/*
 * Feeds a parsed script to the engine as its steps fall due. start() takes the steps; frameStart()
 * first moves the drags in flight, then hands due steps to run(), which sends input events or
 * looks up and checks scene objects. run() answers false to hold the queue at that step until a
 * later frame, and true once the step is over, even if it failed. After fail() has recorded a
 * failure, frameStart() does nothing until start() clears it.
 */
#include "engine/input/InputScriptRunner.h"

#include <algorithm>

#include "engine/core/Log.h"
#include "engine/core/SceneObject.h"
#include "engine/input/Input.h"
#include "engine/platform/Platform.h"
#include "engine/render/ScreenCapture.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiSystem.h"

namespace vg {

InputScriptRunner::InputScriptRunner(Engine& engine) : engine_(engine) {
  // Made now: a service created inside a module's frame call would join the module list mid-walk.
  engine.service<Input>();
  engine.service<UiSystem>();
}

void InputScriptRunner::start(InputScript script) {
  script_ = std::move(script);
  // Steps run in file order: each waits for its time, and the ones after it wait too.
  next_ = 0;
  drags_.clear();
  // failed() is just this string being non-empty, so a leftover message would keep the new script
  // from running.
  failure_.clear();
  started_ = true;
}

// start() is reached only after a good load, so a refused file leaves the current script and its
// progress untouched.
bool InputScriptRunner::loadFile(const std::string& path, std::string& error) {
  auto s = InputScript::load(path, error);
  if (!s) return false;
  start(std::move(*s));
  return true;
}

void InputScriptRunner::fail(const InputStep& step, const std::string& why) {
  // The first failure is the one kept; later ones neither replace it nor log.
  if (failed()) return;
  failure_ = "input script line " + std::to_string(step.line) + ": " + why;
  log::error(failure_);
  engine_.platform().quit();
}

void InputScriptRunner::frameStart() {
  if (!started_ || failed()) return;
  // A player's hand keeps the real clock: a paused game still takes taps.
  const double now = engine_.clock().unscaledTime;
  const int64_t frame = engine_.clock().frameCount;
  Input& input = engine_.service<Input>();
  // Drags in flight: one move per frame along the line, then the lift.
  for (auto it = drags_.begin(); it != drags_.end();) {
    if (!it->began) {
      input.touchEvent(it->finger, TouchPhase::Began, it->from);
      it->began = true;
      ++it;
      continue;
    }
    // Fraction of the drag done: 0.1 s into a 0.25 s drag gives 0.4. A zero duration counts as
    // complete, which avoids the division, and the min below stops a late frame from overshooting
    // the end point.
    const float t = it->duration > 0 ? static_cast<float>((now - it->start) / it->duration) : 1.0f;
    const Vec2 p = it->from + it->by * std::min(t, 1.0f);
    input.touchEvent(it->finger, TouchPhase::Moved, p);
    if (t >= 1.0f) {
      input.touchEvent(it->finger, TouchPhase::Ended, p);
      it = drags_.erase(it);
    } else {
      ++it;
    }
  }
  while (next_ < script_.steps.size() && !failed()) {
    const InputStep& s = script_.steps[next_];
    const double dueAt = s.byFrame ? s.at : s.at + shift_;
    const bool due = s.byFrame ? static_cast<double>(frame) >= s.at : now + 1e-6 >= dueAt;
    if (!due) break;
    // A step due at 1.5 s is retried until 11.5 s. Frame steps get no patience, so a missing
    // object fails them at once.
    const bool patient = s.byFrame ? false : now < dueAt + kPatience;
    if (!run(s, patient)) break;
    ++next_;
    // A step done late pushes back the timed ones after it: written for 1.5 s but done at 4.0 s,
    // it sets shift_ to 2.5, and a step written for 2.0 s then runs at 4.5 s. Lateness up to 0.05
    // s is ignored as ordinary frame delay.
    if (!s.byFrame && now > dueAt + 0.05) shift_ = now - s.at;
  }
  // running() also counts drags, so the quit waits until the last finger has lifted.
  if (quitWhenDone && !running()) engine_.platform().quit();
}

bool InputScriptRunner::run(const InputStep& s, bool patient) {
  Input& input = engine_.service<Input>();
  switch (s.action) {
    case InputAction::KeyDown:
      input.keyEvent(s.key, true);
      break;
    case InputAction::KeyUp:
      input.keyEvent(s.key, false);
      break;
    case InputAction::KeyTap:
      input.keyEvent(s.key, true);
      input.keyEvent(s.key, false);
      break;
    case InputAction::MouseMove:
      input.mouseMoveEvent(s.position);
      break;
    case InputAction::MouseDown:
      input.mouseButtonEvent(s.index, true);
      break;
    case InputAction::MouseUp:
      input.mouseButtonEvent(s.index, false);
      break;
    case InputAction::MouseScroll:
      input.scrollEvent({0.0f, s.value});
      break;
    case InputAction::Touch:
      input.touchEvent(s.index, s.phase, s.position);
      break;
    case InputAction::Axis:
      input.setAxisOverride(s.text, s.value);
      break;
    case InputAction::AxisOff:
      input.clearAxisOverride(s.text);
      break;
    case InputAction::ButtonDown:
      input.setButtonOverride(s.text, true);
      break;
    case InputAction::ButtonUp:
      input.setButtonOverride(s.text, false);
      break;
    case InputAction::Press: {
      SceneObject* o = engine_.find(s.text);
      if (!o && patient) return false;
      if (!o) {
        fail(s, "no object '" + s.text + "' to press");
        return true;
      }
      std::string why;
      if (!engine_.service<UiSystem>().press(*o, &why)) {
        if (patient) return false;  // not pressable yet (its panel still opening)
        fail(s, why);
      }
      break;
    }
    case InputAction::Drag: {
      SceneObject* o = engine_.find(s.text);
      if ((!o || !o->activeInHierarchy()) && patient) return false;
      if (!o || !o->activeInHierarchy()) {
        fail(s, "no active object '" + s.text + "' to drag");
        return true;
      }
      engine_.service<UiSystem>().ensureLayout();
      auto* r = o->getComponent<RectTransform>();
      if (!r) {
        fail(s, "'" + s.text + "' is not a UI object");
        return true;
      }
      // Only queued here: this frame's pass over the drags is already done, so the touch begins
      // next frame, though its duration counts from now. A new finger number per drag keeps
      // overlapping drags apart.
      drags_.push_back({nextFinger_++, r->screenCenter(), s.position, engine_.clock().unscaledTime,
                        s.duration, false});
      break;
    }
    case InputAction::ExpectObject: {
      SceneObject* o = engine_.find(s.text);
      if ((!o || !o->activeInHierarchy()) && patient) return false;
      if (!o || !o->activeInHierarchy()) fail(s, "expected an active object '" + s.text + "'");
      break;
    }
    case InputAction::ExpectInactive: {
      SceneObject* o = engine_.find(s.text);
      // A missing object passes at once; one that is still active is waited for.
      if (o && o->activeInHierarchy() && patient) return false;
      if (o && o->activeInHierarchy()) fail(s, "expected '" + s.text + "' to be inactive or gone");
      break;
    }
    case InputAction::ExpectText: {
      bool found = false;
      // A case-sensitive substring match; one active text containing it is enough.
      for (Text* t : engine_.findObjectsOfType<Text>())
        if (t->isActiveAndEnabled() && t->text.find(s.text) != std::string::npos) found = true;
      if (!found && patient) return false;
      if (!found) fail(s, "expected a text showing '" + s.text + "'");
      break;
    }
    case InputAction::Screenshot: {
      std::string why;
      // Headless runs have nothing to capture: noted, not fatal.
      if (!captureScreen(s.text, 1, &why))
        log::warning("input script line " + std::to_string(s.line) +
                     ": screenshot skipped: " + why);
      break;
    }
    case InputAction::Wait:
      break;
    case InputAction::Quit:
      engine_.platform().quit();
      break;
  }
  return true;
}

}  // namespace vg
