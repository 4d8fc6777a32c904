/*
 * Declares the tween that blends a two-component config value from t0 to t1.
 */
#pragma once
#include "controls_camera/ITween.h"
#include "engine/math/Vec2.h"

namespace Game::Character::Events {

class Vector2Tween : public ITween {
 public:
  vg::Vec2 t0{}, t1{};
  void Interpolate(float t) override;
};

}  // namespace Game::Character::Events
