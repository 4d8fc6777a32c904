#include "controls_camera/Spring.h"

namespace Game::Character::CameraEffects {

void Spring::Setup(float mass_, float distance_, float springStrength, float damping_) {
  mass = mass_;
  distance = distance_;
  springConstant = springStrength;
  damping = damping_;
  velocity = 0.0f;
}

float Spring::Calculate(float dt) {
  springForce = -springConstant * distance - velocity * damping;
  // A zero mass is a designer error; the spring then just stays put.
  acceleration = mass > 0.0f ? springForce / mass : 0.0f;
  velocity += acceleration * dt;
  distance += velocity * dt;
  return distance;
}

}  // namespace Game::Character::CameraEffects
