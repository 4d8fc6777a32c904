#pragma once
// One finger as the touch-control set tracks it, a frame behind the platform
// so an ended touch is seen as End once before it turns Invalid.
#include "controls_camera/TouchStatus.h"
#include "engine/math/Vec2.h"

namespace Game::Character::Input::Mobile {

struct SimTouch {
  int FingerId = 0;
  vg::Vec2 Position;
  vg::Vec2 StartPosition;
  TouchStatus Status = TouchStatus::Invalid;
  int TapCount = 0;
  float DeltaTime = 0.0f;
  vg::Vec2 DeltaPosition;
  float PressTime = 0.0f;
  float MoveThreshold = 0.5f;  // pixels
  vg::Vec2 lastPosition;
};

}  // namespace Game::Character::Input::Mobile
