/*
 * Plays sound through OpenAL, on an output device or, when headless or without one, through a
 * loopback device whose mix it renders itself. One-shots borrow from a fixed pool of OpenAL
 * sources, while registered AudioSource objects are synced and may be given a start time. Each
 * frameEnd() places the listener, syncs the sources, starts what is due and then advances the
 * clock behind dspTime().
 */
#include "engine/audio/AudioDevice.h"

#include <AL/al.h>
#include <AL/alc.h>
#include <AL/alext.h>

#include <algorithm>
#include <cmath>

#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioListener.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/Log.h"
#include "engine/core/SceneObject.h"

namespace vg {

namespace {
constexpr int kPoolSize = 16;
ALCdevice* dev(void* p) {
  return static_cast<ALCdevice*>(p);
}
ALCcontext* ctx(void* p) {
  return static_cast<ALCcontext*>(p);
}
}  // namespace

AudioDevice::AudioDevice(Engine& engine) : engine_(engine) {
  if (!engine.config().headless) {
    if (ALCdevice* d = alcOpenDevice(nullptr))
      device_ = d;
    else
      log::warning("audio: no output device; playing silently");
  }
  if (!device_) {
    // Loopback: we pull the mix ourselves, at a modest rate to keep the game thread light.
    auto open = reinterpret_cast<LPALCLOOPBACKOPENDEVICESOFT>(
        alcGetProcAddress(nullptr, "alcLoopbackOpenDeviceSOFT"));
    renderFn_ = alcGetProcAddress(nullptr, "alcRenderSamplesSOFT");
    if (open && renderFn_) device_ = open(nullptr);
    loopback_ = device_ != nullptr;
  }
  if (!device_) {
    log::error("audio: OpenAL Soft has neither a device nor loopback rendering; sounds are off");
    return;
  }
  // A loopback context has no hardware to take a format from, so it is told channels, sample type
  // and rate; the list ends with 0.
  std::vector<ALCint> attrs;
  if (loopback_)
    attrs = {ALC_FORMAT_CHANNELS_SOFT,
             ALC_STEREO_SOFT,
             ALC_FORMAT_TYPE_SOFT,
             ALC_SHORT_SOFT,
             ALC_FREQUENCY,
             rate_,
             0};
  else
    attrs = {0};
  ALCcontext* c = alcCreateContext(dev(device_), attrs.data());
  if (!c) {
    log::error("audio: cannot create an OpenAL context; sounds are off");
    alcCloseDevice(dev(device_));
    device_ = nullptr;
    return;
  }
  context_ = c;
  makeCurrent();
  if (!loopback_) {
    ALCint f = 0;
    alcGetIntegerv(dev(device_), ALC_FREQUENCY, 1, &f);
    if (f > 0) rate_ = f;
  }
  alDistanceModel(AL_INVERSE_DISTANCE_CLAMPED);
  pool_.resize(kPoolSize);
  alGenSources(kPoolSize, pool_.data());
  poolClips_.resize(kPoolSize);
}

AudioDevice::~AudioDevice() {
  if (!context_) return;
  makeCurrent();
  for (AudioSource* s : sources_) s->onDisable();
  // Order matters: sources go first because a buffer attached to a source cannot be deleted, then
  // the clips while the context is still current, then the context, and the device last.
  alDeleteSources(static_cast<ALsizei>(pool_.size()), pool_.data());
  poolClips_.clear();
  alcMakeContextCurrent(nullptr);
  alcDestroyContext(ctx(context_));
  alcCloseDevice(dev(device_));
}

void AudioDevice::makeCurrent() {
  if (context_ && alcGetCurrentContext() != ctx(context_)) alcMakeContextCurrent(ctx(context_));
}

double AudioDevice::dspTime() const {
  // Loopback time counts rendered frames; with real output it is the sum of the frame times added
  // in frameEnd().
  return loopback_ ? static_cast<double>(renderedFrames_) / rate_ : realTime_;
}

void AudioDevice::addSource(AudioSource* s) {
  if (std::find(sources_.begin(), sources_.end(), s) == sources_.end()) sources_.push_back(s);
}

void AudioDevice::removeSource(AudioSource* s) {
  std::erase(sources_, s);
  // A pending start must go too, or startDue() would call a source that has left.
  unschedule(s);
}

void AudioDevice::addListener(AudioListener* l) {
  listeners_.push_back(l);
}
void AudioDevice::removeListener(AudioListener* l) {
  std::erase(listeners_, l);
}

void AudioDevice::schedule(AudioSource* s, double at) {
  // Leaves at most one pending start per source; a new time replaces the old.
  unschedule(s);
  scheduled_.push_back({s, at});
}

void AudioDevice::unschedule(AudioSource* s) {
  std::erase_if(scheduled_, [s](const auto& e) { return e.first == s; });
}

bool AudioDevice::isScheduled(const AudioSource* s) const {
  return std::any_of(scheduled_.begin(), scheduled_.end(),
                     [s](const auto& e) { return e.first == s; });
}

void AudioDevice::setPaused(bool paused) {
  // A second pause in a row would otherwise clear the list and lose what to resume.
  if (!context_ || paused == paused_) return;
  makeCurrent();
  paused_ = paused;
  if (paused) {
    pausedByListener_.clear();
    std::vector<ALuint> ids(pool_.begin(), pool_.end());
    for (AudioSource* src : sources_)
      if (src->alSource()) ids.push_back(src->alSource());
    for (ALuint id : ids) {
      ALint state = 0;
      alGetSourcei(id, AL_SOURCE_STATE, &state);
      // Only sources that were sounding are noted, so one already paused on its own stays paused
      // after resuming.
      if (state == AL_PLAYING) {
        alSourcePause(id);
        pausedByListener_.push_back(id);
      }
    }
  } else {
    for (ALuint id : pausedByListener_) alSourcePlay(id);
    pausedByListener_.clear();
  }
}

void AudioDevice::setVolume(float v) {
  volume_ = std::max(0.0f, v);
  if (!context_) return;
  makeCurrent();
  alListenerf(AL_GAIN, volume_);
}

int AudioDevice::oneShotSource() {
  if (!context_) return -1;
  makeCurrent();
  for (size_t i = 0; i < pool_.size(); ++i) {
    ALint state = 0;
    alGetSourcei(pool_[i], AL_SOURCE_STATE, &state);
    // A paused source counts as busy, since its sound is still to finish.
    if (state != AL_PLAYING && state != AL_PAUSED) {
      alSourceStop(pool_[i]);
      // The buffer is detached before the clip is released, because OpenAL refuses to delete a
      // buffer still attached to a source.
      alSourcei(pool_[i], AL_BUFFER, 0);
      poolClips_[i].reset();
      return static_cast<int>(i);
    }
  }
  return -1;  // all busy: the sound is dropped, as phones do under load
}

void AudioDevice::playClipAtPoint(const std::shared_ptr<AudioClip>& clip, const Vec3& p,
                                  float volume) {
  playPooled(clip, p, false, volume, 1.0f);
}

void AudioDevice::playPooled(const std::shared_ptr<AudioClip>& clip, const Vec3& p, bool relative,
                             float gain, float pitch) {
  if (!clip || !clip->valid()) return;
  const int slot = oneShotSource();
  if (slot < 0) return;
  const ALuint s = pool_[static_cast<size_t>(slot)];
  poolClips_[static_cast<size_t>(slot)] = clip;  // alive while it plays
  alSourcei(s, AL_BUFFER, static_cast<ALint>(clip->buffer()));
  alSourcei(s, AL_SOURCE_RELATIVE, relative ? AL_TRUE : AL_FALSE);
  alSource3f(s, AL_POSITION, p.x, p.y, -p.z);
  alSourcef(s, AL_GAIN, gain);
  alSourcef(s, AL_PITCH, pitch > 0.01f ? pitch : 0.01f);
  alSourcei(s, AL_LOOPING, AL_FALSE);
  alSourcePlay(s);
  if (paused_) {
    // A sound started during a pause is held at once and joins the list that setPaused(false)
    // resumes.
    alSourcePause(s);
    pausedByListener_.push_back(s);
  }
}

int AudioDevice::pooledPlaying() const {
  int n = 0;
  for (ALuint id : pool_) {
    ALint state = 0;
    alGetSourcei(id, AL_SOURCE_STATE, &state);
    n += state == AL_PLAYING || state == AL_PAUSED;
  }
  return n;
}

void AudioDevice::startDue() {
  const double now = dspTime();
  // Works on a copy, since unschedule() changes scheduled_ during the loop.
  auto due = scheduled_;
  for (auto& [s, at] : due)
    if (at <= now + 1e-9) {
      // Removed before the start, so a new time set from within startNow() would be kept.
      unschedule(s);
      s->startNow();
    }
}

void AudioDevice::renderLoopback(float seconds) {
  auto render = reinterpret_cast<LPALCRENDERSAMPLESSOFT>(renderFn_);
  // The part of a frame left over is carried on: at 44100 Hz a step of 1/144 s is 306.25 frames,
  // so 306 are rendered and about every fourth call gives 307.
  fraction_ += static_cast<double>(seconds) * rate_;
  int frames = static_cast<int>(fraction_);
  fraction_ -= frames;
  // Rendered in slices so scheduled starts land within a few milliseconds.
  while (frames > 0) {
    int slice = std::min(frames, 256);
    if (!scheduled_.empty()) {
      double next = 1e300;
      for (auto& e : scheduled_) next = std::min(next, e.second);
      // Cuts the slice where the next start falls: with 44000 frames rendered and a start at frame
      // 44100, only 100 are mixed before startDue() runs. Zero or less means it is already due and
      // starts after this slice.
      const int64_t until = static_cast<int64_t>(std::ceil(next * rate_)) - renderedFrames_;
      if (until > 0 && until < slice) slice = static_cast<int>(until);
    }
    scratch_.resize(static_cast<size_t>(slice) * 2);
    render(dev(device_), scratch_.data(), slice);
    renderedFrames_ += slice;
    frames -= slice;
    startDue();
  }
}

void AudioDevice::frameEnd() {
  if (!context_) return;
  makeCurrent();
  // The listener follows its object.
  for (AudioListener* l : listeners_) {
    // The first active listener in order of adding wins; the rest are ignored.
    if (!l->isActiveAndEnabled()) continue;
    const Transform& t = l->transform();
    const Vec3 p = t.position(), f = t.forward(), u = t.up();
    // OpenAL is right-handed, our world left-handed: z is mirrored for every position and
    // direction.
    alListener3f(AL_POSITION, p.x, p.y, -p.z);
    const ALfloat ori[6] = {f.x, f.y, -f.z, u.x, u.y, -u.z};
    alListenerfv(AL_ORIENTATION, ori);
    break;
  }
  for (AudioSource* s : sources_) s->sync();
  // With real output, scheduled starts happen here, so they land on a game frame.
  startDue();
  // Unscaled, so slow motion does not hold audio time back.
  const float dt = engine_.clock().unscaledDeltaTime;
  if (loopback_)
    renderLoopback(dt);
  else
    realTime_ += dt;
}

}  // namespace vg
