#pragma once
// One finger on the screen as the game reads it each frame.
#include "engine/math/Vec2.h"

namespace vg {

enum class TouchPhase { Began, Moved, Stationary, Ended, Canceled };

struct Touch {
  int fingerId = 0;
  Vec2 position;           // pixels, origin bottom left
  Vec2 deltaPosition;      // since the last frame
  float deltaTime = 0.0f;  // seconds since the touch last changed
  int tapCount = 1;
  TouchPhase phase = TouchPhase::Began;
};

}  // namespace vg
