/*
 * Turns a sound request into one pooled AudioSource that is set up, started and booked for its
 * return in a single call. The play methods all end in PlaySound, which chooses the emitter
 * template; requests by kind or name pass through PlayConfig first, which adds the configuration's
 * own volume and template. They share currentVolume, seeded in awake and updated by a SoundManager
 * callback, so awake has to run before the first sound.
 */
#include "core/PointSoundManager.h"

#include <algorithm>

#include "core/PoolManager.h"
#include "core/SoundManager.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/Log.h"
#include "engine/core/Reflect.h"
#include "engine/math/Random.h"

void PointSoundManager::describe(vg::TypeBuilder<PointSoundManager>& b) {
  b.field("pointSound", &PointSoundManager::pointSound)
      .field("SamplePointSound3D", &PointSoundManager::SamplePointSound3D)
      .field("Volume", &PointSoundManager::Volume)
      .field("AudioClips", &PointSoundManager::AudioClips);
}
VG_REGISTER(PointSoundManager, "PointSoundManager")

vg::Ref<PointSoundManager> PointSoundManager::instance_;

PointSoundManager* PointSoundManager::Instance() {
  if (!instance_) vg::log::error("PointSoundManager is no initialized");
  return instance_.get();
}

void PointSoundManager::awake() {
  instance_ = this;
  CheckTemplates();
  auto& sounds = SoundManager::instance();
  // With a Volume of 0.8 and a channel value of 0.5 this gives 0.4. Only this line and the
  // callback below assign currentVolume, so a change to Volume alone has no effect until the
  // channel value next changes.
  currentVolume = sounds.GetSoundValue() * Volume;
  sounds.AddValueChangeByType(
      SoundManager::SoundType::GameSound, [this](float value) { currentVolume = Volume * value; },
      *this);
}

// Run as the scene loads: a broken emitter template is reported with its field now, not at the
// first sound that needs it. An empty field is not checked (the default emitter stands in).
void PointSoundManager::CheckTemplates() const {
  auto check = [this](const vg::TemplateRef& t, const std::string& field) {
    if (t.empty()) return;
    const std::string at = "PointSoundManager: field '" + field + "': template '" + t.name + "'";
    const vg::SceneObject* proto = t.get();
    if (!proto)
      vg::log::error(at + " could not be loaded", &object());
    else if (!proto->getComponent<vg::AudioSource>())
      vg::log::error(at + " has no AudioSource", &object());
  };
  check(pointSound, "pointSound");
  check(SamplePointSound3D, "SamplePointSound3D");
  for (size_t i = 0; i < AudioClips.size(); ++i)
    check(AudioClips[i].specificPointSound,
          "AudioClips[" + std::to_string(i) + "].specificPointSound");
}

void PointSoundManager::onDestroy() {
  // Clears the registration only if it is this object's, so destroying an older manager leaves a
  // newer one in place.
  if (instance_.get() == this) instance_.reset();
}

vg::AudioSource* PointSoundManager::PlaySound(const vg::AudioClipPtr& clip,
                                              const vg::Vec3& position, float volume,
                                              const vg::TemplateRef& pointSoundTemplate) {
  if (!clip) return nullptr;
  vg::SceneObject* prefab =
      pointSoundTemplate.empty() ? pointSound.get() : pointSoundTemplate.get();
  if (!prefab) {
    vg::log::error("PointSoundManager: no point-sound template '" +
                       (pointSoundTemplate.empty() ? pointSound.name : pointSoundTemplate.name) +
                       "'",
                   &object());
    return nullptr;
  }
  if (!PoolManager::Exists()) {
    vg::log::error("PointSoundManager: no PoolManager in the scene", &object());
    return nullptr;
  }
  // The pool throws PoolError when it has no instance to give, and that exception passes through
  // to the caller.
  auto& pool = PoolManager::Instance();
  vg::SceneObject* emitter = pool.GetFromPool(*prefab, position, vg::Quat::identity());
  auto* source = emitter ? emitter->getComponent<vg::AudioSource>() : nullptr;
  if (!source) {
    // Without this the useless emitter would stay taken and count against its pool's maximum.
    if (emitter) pool.ReturnToPool(emitter);
    vg::log::error("PointSoundManager: template '" + prefab->name() + "' has no AudioSource",
                   &object());
    return nullptr;
  }
  // A pooled emitter still carries the settings of its last use, so clip, volume and loop are all
  // set before play. The volume is fixed here: a later change of currentVolume reaches only sounds
  // started afterwards.
  source->setClip(clip);
  source->volume = volume;
  source->loop = false;
  source->play();
  // From then on the source may be serving another sound, so a caller should not hold on to the
  // returned pointer beyond the clip's length.
  pool.ReturnToPoolWithDelay(emitter, clip->length());
  return source;
}

void PointSoundManager::PlayConfig(const AudioClipConfig& config, const vg::Vec3& position) {
  if (config.clip.empty()) return;
  PlaySound(vg::AudioClip::load(config.clip), position, currentVolume * config.volume,
            config.specificPointSound);
}

void PointSoundManager::PlaySoundAtPoint(const vg::Vec3& position, TypeOfSound type) {
  // One of the clips of this type at random, chosen without a list of them.
  const auto count = std::count_if(AudioClips.begin(), AudioClips.end(),
                                   [type](const AudioClipConfig& c) { return c.type == type; });
  if (count == 0) {
    vg::log::error("Wrong type", &object());
    return;
  }
  // pick is counted down on matching entries only, since the type test comes first. With three
  // matches and a pick of 1, the first match lowers it to 0 and the second one plays.
  int pick = vg::Random::range(0, static_cast<int>(count));
  for (const auto& config : AudioClips)
    if (config.type == type && pick-- == 0) return PlayConfig(config, position);
}

// The name must match exactly, including case. A match whose clip is empty ends the search
// silently, without the error below.
void PointSoundManager::PlaySoundAtPoint(const vg::Vec3& position, const std::string& soundName) {
  for (auto it = AudioClips.rbegin(); it != AudioClips.rend(); ++it) {
    if (it->name == soundName) {
      PlayConfig(*it, position);
      return;
    }
  }
  vg::log::error("Wrong sound name", &object());
}

void PointSoundManager::PlaySoundAtPoint(const vg::Vec3& position, const vg::AudioClipPtr& clip,
                                         float soundVolume) {
  // The empty template makes PlaySound fall back to pointSound.
  PlaySound(clip, position, currentVolume * soundVolume, {});
}

void PointSoundManager::PlayCustomClipAtPoint(const vg::Vec3& position,
                                              const vg::AudioClipPtr& clip,
                                              const vg::TemplateRef& pointSoundTemplate) {
  PlaySound(clip, position, currentVolume, pointSoundTemplate);
}

// If SamplePointSound3D is left empty, the default emitter is used instead.
void PointSoundManager::Play3DSoundOnPoint(const vg::Vec3& position, const vg::AudioClipPtr& clip) {
  PlaySound(clip, position, currentVolume, SamplePointSound3D);
}
