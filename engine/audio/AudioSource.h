#pragma once
// A sound emitter on an object: a clip with volume, pitch and looping, 2D or
// 3D (spatial blend above 0.5) with its distance range. Changing the clip
// stops the source. Time is the playback position in seconds of the clip.
#include <memory>
#include <string>

#include "engine/audio/AudioClip.h"
#include "engine/core/Component.h"
#include "engine/math/Vec3.h"

namespace vg {

class AudioDevice;

class AudioSource : public Component {
  VG_TYPE(AudioSource)
 public:
  std::string clipName;  // resources/Audio/<name>.wav or .ogg
  float volume = 1.0f;
  float pitch = 1.0f;
  bool loop = false;
  bool playOnAwake = true;
  bool mute = false;
  float spatialBlend = 0.0f;  // 0: 2D, 1: 3D
  float minDistance = 1.0f;
  float maxDistance = 500.0f;

  void awake() override;
  void onEnable() override;
  void onDisable() override;
  void onDestroy() override;

  AudioClipPtr clip();
  void setClip(AudioClipPtr clip);

  void play();
  void playDelayed(float seconds);
  void playScheduled(double dspTime);
  void stop();
  void pause();
  void unPause();
  bool isPlaying() const;
  float time() const;
  void setTime(float seconds);
  // Plays a clip once over whatever this source plays, at its volume x scale.
  void playOneShot(const AudioClipPtr& clip, float volumeScale = 1.0f);
  static void playClipAtPoint(const AudioClipPtr& clip, const Vec3& position, float volume = 1.0f);

  // Called by the device each frame: pushes changed settings and the position.
  void sync();
  void startNow();
  uint32_t alSource() const { return source_; }

 private:
  bool ensureSource();
  AudioClipPtr clip_;
  std::string loadedName_;
  AudioDevice* device_ = nullptr;
  uint32_t source_ = 0;
  uint32_t boundBuffer_ = 0;
  bool paused_ = false;
  struct Pushed {
    float gain = -1, pitch = -1, minD = -1, maxD = -1;
    int loop = -1, spatial = -1;
  } pushed_;
};

}  // namespace vg
