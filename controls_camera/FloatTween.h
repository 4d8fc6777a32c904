/*
 * Blends one float parameter from t0 to t1 as t goes from 0 to 1.
 */
#pragma once
#include "controls_camera/ITween.h"


namespace Game::Character::Events {

class FloatTween : public ITween {
 public:
  float t0{}, t1{};
  void Interpolate(float t) override;
};

}  // namespace Game::Character::Events
