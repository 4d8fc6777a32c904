/*
 * Writes the eased value into the current camera mode's configuration; with no such configuration
 * the step does nothing.
 */
#include "controls_camera/FloatTween.h"

#include "controls_camera/Config.h"
#include "controls_camera/Interpolation.h"

namespace Game::Character::Events {

void FloatTween::Interpolate(float t) {
  if (Config::Config* config = CurrentConfig())
    config->SetFloat(mode, key, Utils::Interpolation::LerpS(t0, t1, t));
}

}  // namespace Game::Character::Events
