/*
 * Connects listener components to the single AudioDevice service. Enabling and disabling add and
 * remove the component there, while the static pause and volume calls read and write the device's
 * own state, so every listener shares it.
 */
#include "engine/audio/AudioListener.h"

#include "engine/audio/AudioDevice.h"
#include "engine/core/Reflect.h"

namespace vg {

void AudioListener::describe(TypeBuilder<AudioListener>&) {}
VG_REGISTER(AudioListener, "AudioListener")

void AudioListener::onEnable() {
  Engine::current().service<AudioDevice>().addListener(this);
}
void AudioListener::onDisable() {
  // Uses findService and skips the removal when there is no device.
  if (auto* d = Engine::current().findService<AudioDevice>()) d->removeListener(this);
}

void AudioListener::setPause(bool paused) {
  Engine::current().service<AudioDevice>().setPaused(paused);
}
bool AudioListener::pause() {
  return Engine::current().service<AudioDevice>().paused();
}
void AudioListener::setVolume(float v) {
  Engine::current().service<AudioDevice>().setVolume(v);
}
float AudioListener::volume() {
  return Engine::current().service<AudioDevice>().volume();
}

}  // namespace vg
