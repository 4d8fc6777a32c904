#pragma once
// The car radio: stations of clips played through the background music's
// source. A station keeps "playing" while the player listens elsewhere: coming
// back resumes its clip as far on as the time spent away, while enough of it
// is left. Off, on, or blocked while the timed-quest music plays.
#include <string>
#include <vector>

#include "engine/audio/AudioSource.h"
#include "engine/core/Component.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiImage.h"

class RadioManager : public vg::Component {
  VG_TYPE(RadioManager)
 public:
  struct RadioStation {
    VG_TYPE(RadioStation)
   public:
    std::string Name;
    std::string LogoSprite;               // resources/Sprites/<name>.png
    std::vector<std::string> AudioClips;  // clip names
    // Runtime.
    int CurrentClipIndex = 0;
    bool StationEnabled = false;  // has played since the game started
    float LastTime = 0.0f;        // physics clock when the station was left
    float LastClipTime = 0.0f;    // position in its clip then
  };

  // A clip never starts closer than this to its end, in seconds.
  static constexpr float ClipOffset = 1.5f;
  static constexpr const char* RadioAxis = "Radio";

  vg::Ref<vg::SceneObject> RadioPanel;
  vg::Ref<vg::UiImage> RadioLogoImage;
  vg::Ref<vg::Text> RadioNameText;
  std::vector<RadioStation> Stations;
  bool BlockRadio = false;  // set while the timed-quest music plays

  void awake() override;
  void onDestroy() override;
  void update() override;
  void fixedUpdate() override;

  static RadioManager* Instance() { return instance_.get(); }

  // Switched by vehicle entry and exit.
  void EnableRadio();
  void DisableRadio();
  void NextStation();
  void PrevStation();
  // Another clip of the current station from its start.
  void NextClip();
  void EnableStation();
  void DisableStation();
  // Offset 0: a random place; else clamped to [0, length - ClipOffset]. isStop restarts a
  // source that is still playing the same clip.
  void TurnClipFromPlace(float timeOffset, bool isStop);
  // In [start, end), avoiding exclusion when there is any other choice.
  static int GetRandomIndex(int start, int end, int exclusion);

  bool IsPlaying() const { return isPlay; }
  int CurrentRadioIndex() const { return currentRadioIndex; }
  vg::AudioSource* Source() { return audioSource.get(); }

 private:
  RadioStation* CurrentStation();
  vg::AudioClipPtr CurrentClip();

  int currentRadioIndex = 0;
  vg::Ref<vg::AudioSource> audioSource;  // borrowed from the background music
  bool isPlay = false;
  float prevRadioInput = 0.0f;

  static vg::Ref<RadioManager> instance_;
};
