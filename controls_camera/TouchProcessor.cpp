/*
 * Keeps one slot per finger id and turns the platform's touch list into a status, position and
 * delta for each. Every scan walks all slots, so a finger missing from the list still gets its
 * status stepped on to End and then Invalid.
 */
#include "controls_camera/TouchProcessor.h"

#include "engine/core/Time.h"
#include "engine/input/Input.h"

namespace Game::Character::Input::Mobile {

TouchProcessor::TouchProcessor(int touchCount) : touches(touchCount > 0 ? touchCount : 0) {
  for (int i = 0; i < static_cast<int>(touches.size()); ++i) touches[i].FingerId = i;
}

void TouchProcessor::ScanInput() {
  ScanInput(vg::Input::current().touches(), vg::Time::unscaledDeltaTime());
}

void TouchProcessor::ScanInput(const std::vector<vg::Touch>& platformTouches, float frameTime) {
  for (SimTouch& t : touches) {
    const vg::Touch* found = nullptr;
    for (const vg::Touch& p : platformTouches)
      if (p.fingerId == t.FingerId) found = &p;
    if (!found) {
      // Seen once as End, then Invalid.
      if (t.Status != TouchStatus::Invalid)
        t.Status = t.Status == TouchStatus::End ? TouchStatus::Invalid : TouchStatus::End;
      t.DeltaPosition = {};
      continue;
    }
    const vg::Vec2 pos = found->position;
    switch (found->phase) {
      case vg::TouchPhase::Began:
        t.Status = TouchStatus::Start;
        t.StartPosition = pos;
        t.PressTime = 0.0f;
        t.lastPosition = pos;
        break;
      case vg::TouchPhase::Moved:
      case vg::TouchPhase::Stationary:
        // Distance is taken from the last position accepted as motion, so slow drift adds up: with
        // a threshold of 5, steps of 3 pixels read Stationary at 3 and Moving at 6.
        t.Status = (pos - t.lastPosition).sqrLength() > t.MoveThreshold * t.MoveThreshold
                       ? TouchStatus::Moving
                       : TouchStatus::Stationary;
        t.PressTime += frameTime;
        break;
      case vg::TouchPhase::Ended:
        t.Status = TouchStatus::End;
        break;
      case vg::TouchPhase::Canceled:
        t.Status = TouchStatus::Invalid;
        break;
    }
    // Needs the old lastPosition, so it is computed before the next line moves it.
    t.DeltaPosition = pos - t.lastPosition;
    if (t.Status == TouchStatus::Moving) t.lastPosition = pos;
    t.Position = pos;
    t.TapCount = found->tapCount;
    t.DeltaTime = found->deltaTime;
  }
}

int TouchProcessor::GetActiveTouchCount() const {
  int n = 0;
  // A finger in its End frame still counts as active.
  for (const SimTouch& t : touches) n += t.Status != TouchStatus::Invalid;
  return n;
}

}  // namespace Game::Character::Input::Mobile
