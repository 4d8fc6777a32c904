/*
 * Writes the vector between t0 and t1 into the current config under mode and key; without a config
 * it does nothing.
 */
#include "controls_camera/Vector3Tween.h"

#include "controls_camera/Config.h"
#include "controls_camera/Interpolation.h"

namespace Game::Character::Events {

void Vector3Tween::Interpolate(float t) {
  if (Config::Config* config = CurrentConfig())
    config->SetVector3(mode, key, Utils::Interpolation::LerpS(t0, t1, t));
}

}  // namespace Game::Character::Events
