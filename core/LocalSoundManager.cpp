/*
 * Forwards two volume setters to the shared SoundManager, passing values on unchanged and keeping
 * no state.
 */
#include "core/LocalSoundManager.h"

#include "core/SoundManager.h"
#include "engine/core/Reflect.h"

void LocalSoundManager::describe(vg::TypeBuilder<LocalSoundManager>& b) {
  // UI event lists refer to these names, so renaming one breaks the events bound to it.
  b.method("SetSoundVolume", &LocalSoundManager::SetSoundVolume)
      .method("SetMusicVolume", &LocalSoundManager::SetMusicVolume);
}
VG_REGISTER(LocalSoundManager, "LocalSoundManager")

void LocalSoundManager::SetSoundVolume(float value) {
  SoundManager::instance().SetSoundValue(value);
}
void LocalSoundManager::SetMusicVolume(float value) {
  SoundManager::instance().SetMusicValue(value);
}
