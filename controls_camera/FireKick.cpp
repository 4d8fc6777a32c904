#include "controls_camera/FireKick.h"

#include "controls_camera/Interpolation.h"
#include "engine/core/Reflect.h"
#include "engine/math/Mathf.h"

namespace Game::Character::CameraEffects {

using Utils::Interpolation;

void FireKick::describe(vg::TypeBuilder<FireKick>& b) {
  b.inherit<CameraEffect>();
  b.field("KickTime", &FireKick::KickTime).field("KickAngle", &FireKick::KickAngle);
}
VG_REGISTER(FireKick, "Game.Character.CameraEffects.FireKick")

void FireKick::OnPlay() {
  lastAngle = 0.0f;
  KickTime = vg::math::clamp(KickTime, 0.0f, std::max(Length, 0.0f));
}

float FireKick::KickAt(float t) const {
  if (t < KickTime) return Interpolation::LerpS2(0.0f, KickAngle, t / KickTime);
  // A kick as long as the effect has no way back left: it has ended.
  const float back = Length - KickTime;
  if (back <= 0.0f) return 0.0f;
  return Interpolation::LerpS(KickAngle, 0.0f, vg::math::clamp01((t - KickTime) / back));
}

void FireKick::OnUpdate() {
  if (!camera) return;
  const float a = KickAt(timeout);
  vg::Transform& t = camera->transform();
  vg::Vec3 euler = t.eulerAngles();
  euler.x += lastAngle - a;  // a smaller pitch looks up
  t.setEulerAngles(euler);
  lastAngle = a;
}

}  // namespace Game::Character::CameraEffects
