/*
 * Drives one OpenAL source per component, made on first need and deleted in onDestroy. play goes
 * straight to startNow, while playDelayed and playScheduled stop the source and leave the
 * component in the device's schedule. startNow binds the clip's buffer, pushes the settings
 * through sync and starts playback. pushed_ remembers what OpenAL was last told, and paused_ tells
 * a pause of this source from a listener-wide one. The device's context is made current before
 * OpenAL calls, except in sync, which relies on its caller for that.
 */
#include "engine/audio/AudioSource.h"

#include <AL/al.h>

#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioDevice.h"
#include "engine/core/Reflect.h"

namespace vg {

void AudioSource::describe(TypeBuilder<AudioSource>& b) {
  b.field("clip", &AudioSource::clipName)
      .field("volume", &AudioSource::volume)
      .field("pitch", &AudioSource::pitch)
      .field("loop", &AudioSource::loop)
      .field("playOnAwake", &AudioSource::playOnAwake)
      .field("mute", &AudioSource::mute)
      .field("spatialBlend", &AudioSource::spatialBlend)
      .field("minDistance", &AudioSource::minDistance)
      .field("maxDistance", &AudioSource::maxDistance);
  b.method("Play", &AudioSource::play)
      .method("Stop", &AudioSource::stop)
      .method("Pause", &AudioSource::pause);
}
VG_REGISTER(AudioSource, "AudioSource")

void AudioSource::awake() {
  device_ = &Engine::current().service<AudioDevice>();
}

void AudioSource::onEnable() {
  if (!device_) device_ = &Engine::current().service<AudioDevice>();
  device_->addSource(this);
  // Runs on every enable, not just the first: onDisable stopped the source, so a playOnAwake clip
  // starts again from its beginning.
  if (playOnAwake && !isPlaying()) play();
}

void AudioSource::onDisable() {
  stop();
  if (device_) device_->removeSource(this);
}

void AudioSource::onDestroy() {
  if (source_ && device_ && device_->available()) {
    device_->makeCurrent();
    alSourceStop(source_);
    alDeleteSources(1, &source_);
  }
  source_ = 0;
}

std::shared_ptr<AudioClip> AudioSource::clip() {
  // A changed clipName is noticed here, at the next use. loadedName_ is set before the load, so a
  // name that yields no clip is not tried again until it changes.
  if (clipName != loadedName_) {
    loadedName_ = clipName;
    clip_ = clipName.empty() ? nullptr : AudioClip::load(clipName);
  }
  return clip_;
}

void AudioSource::setClip(std::shared_ptr<AudioClip> c) {
  stop();
  clip_ = std::move(c);
  // Both names are set together so that clip() sees no change and keeps this clip instead of
  // loading one by name.
  clipName = loadedName_ = clip_ ? clip_->name() : std::string();
}

bool AudioSource::ensureSource() {
  if (!device_ || !device_->available()) return false;
  device_->makeCurrent();
  if (!source_) {
    alGenSources(1, &source_);
    // A new source has OpenAL's defaults, so the record goes back to its -1 values and the next
    // sync pushes the settings afresh.
    pushed_ = {};
  }
  return source_ != 0;
}

void AudioSource::sync() {
  if (!source_) return;
  const float gain = mute ? 0.0f : volume;
  if (gain != pushed_.gain) alSourcef(source_, AL_GAIN, pushed_.gain = gain);
  // OpenAL needs a positive pitch, so 0 or a negative value plays at 0.01.
  if (pitch != pushed_.pitch)
    alSourcef(source_, AL_PITCH, pushed_.pitch = pitch > 0.01f ? pitch : 0.01f);
  if (static_cast<int>(loop) != pushed_.loop)
    alSourcei(source_, AL_LOOPING, (pushed_.loop = loop) ? AL_TRUE : AL_FALSE);
  const int spatial = spatialBlend > 0.5f ? 1 : 0;
  if (spatial != pushed_.spatial) {
    pushed_.spatial = spatial;
    // 2D: glued to the listener.
    alSourcei(source_, AL_SOURCE_RELATIVE, spatial ? AL_FALSE : AL_TRUE);
    if (!spatial) alSource3f(source_, AL_POSITION, 0, 0, 0);
  }
  if (minDistance != pushed_.minD)
    alSourcef(source_, AL_REFERENCE_DISTANCE, pushed_.minD = minDistance);
  if (maxDistance != pushed_.maxD) alSourcef(source_, AL_MAX_DISTANCE, pushed_.maxD = maxDistance);
  if (spatial) {
    const Vec3 p = transform().position();
    // Sent on every sync without comparing, since the object may have moved. z is negated because
    // OpenAL's axes are right-handed, with -z ahead.
    alSource3f(source_, AL_POSITION, p.x, p.y, -p.z);
  }
}

void AudioSource::startNow() {
  auto c = clip();
  if (!c || !c->valid() || !ensureSource()) return;
  const ALuint buffer = c->buffer();
  if (boundBuffer_ != buffer) {
    // OpenAL refuses a new buffer on a playing or paused source, so it is stopped first.
    alSourceStop(source_);
    alSourcei(source_, AL_BUFFER, static_cast<ALint>(buffer));
    boundBuffer_ = buffer;
  }
  sync();
  // Without the rewind, alSourcePlay would resume a paused source where it stood instead of
  // starting over.
  alSourceRewind(source_);
  alSourcePlay(source_);
  paused_ = false;
  // Under a listener-wide pause, a new sound waits with the rest.
  if (device_->paused()) alSourcePause(source_);
}

void AudioSource::play() {
  if (device_) device_->unschedule(this);
  startNow();
}

void AudioSource::playDelayed(float seconds) {
  if (!device_) return;
  // A negative delay counts as 0. At dsp time 12.0, a delay of 1.5 schedules the start for 13.5.
  playScheduled(device_->dspTime() + (seconds > 0 ? seconds : 0));
}

void AudioSource::playScheduled(double dspTime) {
  if (!device_ || !device_->available()) return;
  stop();
  device_->schedule(this, dspTime);
}

void AudioSource::stop() {
  if (device_) device_->unschedule(this);
  paused_ = false;
  if (source_ && device_ && device_->available()) {
    device_->makeCurrent();
    alSourceStop(source_);
  }
}

void AudioSource::pause() {
  if (!source_ || !isPlaying()) return;
  device_->makeCurrent();
  alSourcePause(source_);
  paused_ = true;
}

void AudioSource::unPause() {
  if (!source_ || !paused_) return;
  device_->makeCurrent();
  alSourcePlay(source_);
  paused_ = false;
}

bool AudioSource::isPlaying() const {
  // A source waiting for its scheduled start already counts as playing, even before it has an
  // OpenAL source.
  if (device_ && device_->isScheduled(this)) return true;
  if (!source_ || !device_ || !device_->available()) return false;
  device_->makeCurrent();
  ALint state = 0;
  alGetSourcei(source_, AL_SOURCE_STATE, &state);
  // A listener-wide pause still counts as playing; a paused source does not.
  return state == AL_PLAYING || (state == AL_PAUSED && !paused_);
}

float AudioSource::time() const {
  if (!source_ || !device_ || !device_->available()) return 0.0f;
  device_->makeCurrent();
  ALfloat t = 0;
  alGetSourcef(source_, AL_SEC_OFFSET, &t);
  return t;
}

void AudioSource::setTime(float seconds) {
  auto c = clip();
  if (!c || !ensureSource()) return;
  if (boundBuffer_ != c->buffer()) {
    alSourcei(source_, AL_BUFFER, static_cast<ALint>(c->buffer()));
    boundBuffer_ = c->buffer();
  }
  alSourcef(source_, AL_SEC_OFFSET, seconds < 0 ? 0 : seconds);
}

void AudioSource::playOneShot(const std::shared_ptr<AudioClip>& c, float volumeScale) {
  if (!device_ || !device_->available()) return;
  const bool spatial = spatialBlend > 0.5f;
  // Goes to a pooled source, so stop() and pause() here do not reach it, and the gain is fixed
  // now: a later mute or volume change is not passed on.
  device_->playPooled(c, spatial ? transform().position() : Vec3::zero(), !spatial,
                      mute ? 0.0f : volume * volumeScale, pitch);
}

void AudioSource::playClipAtPoint(const std::shared_ptr<AudioClip>& c, const Vec3& position,
                                  float v) {
  Engine::current().service<AudioDevice>().playClipAtPoint(c, position, v);
}

}  // namespace vg
