/*
 * Declares the tween that blends a three-component config value from t0 to t1.
 */
#pragma once
#include "controls_camera/ITween.h"
#include "engine/math/Vec3.h"

namespace Game::Character::Events {

class Vector3Tween : public ITween {
 public:
  vg::Vec3 t0{}, t1{};
  void Interpolate(float t) override;
};

}  // namespace Game::Character::Events
