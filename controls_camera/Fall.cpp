#include "controls_camera/Fall.h"

#include <algorithm>

#include "engine/core/Reflect.h"
#include "engine/core/Time.h"
#include "engine/math/Mathf.h"

namespace Game::Character::CameraEffects {

void Fall::describe(vg::TypeBuilder<Fall>& b) {
  b.inherit<CameraEffect>();
  b.field("Mass", &Fall::Mass)
      .field("Distance", &Fall::Distance)
      .field("Strength", &Fall::Strength)
      .field("Damping", &Fall::Damping)
      .field("Force", &Fall::Force)
      .field("ForceFrames", &Fall::ForceFrames)
      .field("ImpactVelocity", &Fall::ImpactVelocity);
}
VG_REGISTER(Fall, "Game.Character.CameraEffects.Fall")

void Fall::Init() {
  CameraEffect::Init();
  spring.Setup(Mass, Distance, Strength, Damping);
}

void Fall::OnPlay() {
  spring.Setup(Mass, Distance, Strength, Damping);
  forceFrames = ForceFrames;
}

void Fall::OnUpdate() {
  if (!camera) return;
  if (forceFrames > 0) {
    spring.AddForce(Force);
    --forceFrames;
  }
  const float d = spring.Calculate(vg::Time::deltaTime());
  const float limit = 2.0f * vg::math::clamp01(ImpactVelocity / 10.0f);
  // The fade factor grows with the displacement itself, so the faded dip is
  // bounded again: a landing never drops the view further than its limit.
  const float dip = std::min(std::min(d, limit) * SpringFactor(d), limit);
  vg::Transform& t = camera->transform();
  t.setPosition(t.position() - vg::Vec3::up() * dip);
}

}  // namespace Game::Character::CameraEffects
