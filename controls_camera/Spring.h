#pragma once
// Damped spring driving the push of the spring shakes (explosion, stomp, fall).
namespace Game::Character::CameraEffects {

class Spring {
 public:
  float mass = 1.0f;
  float distance = 0.0f;  // current displacement
  float springConstant = 0.0f;
  float damping = 0.0f;
  float acceleration = 0.0f;
  float velocity = 0.0f;
  float springForce = 0.0f;

  void Setup(float mass, float distance, float springStrength, float damping);
  void AddForce(float force) { velocity += force; }
  // One semi-implicit Euler step; returns the new displacement.
  float Calculate(float dt);
};

}  // namespace Game::Character::CameraEffects
