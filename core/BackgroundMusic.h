#pragma once
// The one music source of the process: menu music between loads, the timed
// quest's music, and the source the car radio borrows. Kept across scene
// loads; a second copy removes itself.
#include <string>
#include <vector>

#include "engine/audio/AudioSource.h"
#include "engine/core/Component.h"
#include "engine/core/Event.h"

class BackgroundMusic : public vg::Component {
  VG_TYPE(BackgroundMusic)
 public:
  std::vector<std::string> Clips;  // menu music, drawn at random, never the same twice in a row
  std::string TimeQuestClip;       // looped while a timed quest runs
  float MusicVolumeFactor = 1.0f;  // the source's volume is this x the music value

  static constexpr const char* MenuScene = "Menu";
  static constexpr const char* PerformanceDetectedKey = "PerformanceDetected";

  void awake() override;
  void onEnable() override;
  void onDisable() override;
  void fixedUpdate() override;
  void onDestroy() override;

  static BackgroundMusic* instance() { return instance_.get(); }
  vg::AudioSource* GetAudioSource() { return _thisAudio.get(); }
  // Called by the quest runner when a timed quest starts, and when it fails or is resolved.
  void PlayTimeQuestClip();
  void StopTimeQuestClip();
  bool PlayClips() const { return playClips; }

 private:
  static bool DecidePlayClips();
  void OnSceneLoaded();

  vg::Ref<vg::AudioSource> _thisAudio;
  bool playClips = false;
  bool duplicate_ = false;
  int lastClip_ = -1;
  vg::ListenerId sceneListener_ = 0;

  static vg::Ref<BackgroundMusic> instance_;
};
