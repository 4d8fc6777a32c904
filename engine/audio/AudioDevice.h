#pragma once
// The OpenAL Soft device and context: a real output in windowed runs, and in
// headless runs (or with no sound card) a loopback device that the engine
// renders each frame for exactly the frame's real time, so playback
// positions, clip ends and scheduled starts advance as with sound, silently
// and deterministically. engine.service<AudioDevice>().
#include <cstdint>
#include <vector>

#include "engine/core/Engine.h"
#include "engine/math/Vec3.h"

namespace vg {

class AudioSource;
class AudioListener;
class AudioClip;

class AudioDevice : public EngineModule {
 public:
  explicit AudioDevice(Engine& engine);
  ~AudioDevice() override;

  bool available() const { return context_ != nullptr; }
  bool loopback() const { return loopback_; }
  int mixRate() const { return rate_; }
  // Seconds of audio the device has played (the clock scheduled starts use).
  double dspTime() const;

  // Listener-wide pause (sources keep their positions) and volume.
  void setPaused(bool paused);
  bool paused() const { return paused_; }
  void setVolume(float volume);
  float volume() const { return volume_; }

  // A one-shot at a world position; its source is recycled when it ends.
  void playClipAtPoint(const std::shared_ptr<AudioClip>& clip, const Vec3& position,
                       float volume = 1.0f);
  // A pooled source plays the clip once; relative: at p from the listener (2D at the origin).
  void playPooled(const std::shared_ptr<AudioClip>& clip, const Vec3& p, bool relative, float gain,
                  float pitch);
  // Pooled sources still sounding.
  int pooledPlaying() const;

  void makeCurrent();
  void addSource(AudioSource* s);
  void removeSource(AudioSource* s);
  void addListener(AudioListener* l);
  void removeListener(AudioListener* l);
  // Seconds to start each scheduled source after (dsp time).
  void schedule(AudioSource* s, double dspTime);
  void unschedule(AudioSource* s);
  bool isScheduled(const AudioSource* s) const;

  int order() const override { return 100; }
  void frameEnd() override;

 private:
  // The index of a free pooled source, stopped and emptied; -1 when all are busy.
  int oneShotSource();
  void renderLoopback(float seconds);
  void startDue();

  Engine& engine_;
  void* device_ = nullptr;   // ALCdevice
  void* context_ = nullptr;  // ALCcontext
  bool loopback_ = false;
  int rate_ = 22050;
  void* renderFn_ = nullptr;
  int64_t renderedFrames_ = 0;
  double fraction_ = 0.0;
  double realTime_ = 0.0;
  std::vector<int16_t> scratch_;
  bool paused_ = false;
  float volume_ = 1.0f;
  std::vector<AudioSource*> sources_;
  std::vector<AudioListener*> listeners_;
  std::vector<std::pair<AudioSource*, double>> scheduled_;
  std::vector<uint32_t> pool_;                         // one-shot sources
  std::vector<std::shared_ptr<AudioClip>> poolClips_;  // keeps their clips alive while they play
  std::vector<uint32_t> pausedByListener_;
};

}  // namespace vg
