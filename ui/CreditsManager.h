#pragma once
// The rolling credits: lines appear at the start position one after another,
// move up and fade out by the time they reach the end position; after the
// last line a pause, then again from the top. The music used is listed last.
#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"

class RadioManager;

class CreditsManager : public vg::Component {
  VG_TYPE(CreditsManager)
 public:
  static constexpr float WaitTimeAfterFinishedLines = 3.0f;

  std::vector<std::string> CreditsLines;
  // Canvas units a line moves in one physics step's worth of time.
  float ScrollSpeed = 2.0f;
  vg::Ref<vg::Text> TextSample;  // copied for every line
  vg::Ref<vg::RectTransform> StartTextPosition;
  vg::Ref<vg::RectTransform> EndTextPosition;
  vg::Ref<vg::SceneObject> CreditsPanel;
  vg::Ref<RadioManager> RadioManagerPrefub;

  void awake() override;
  void onEnable() override;
  void update() override;
  void onDisable() override;

  float TextLifeTime() const { return textLifeTime; }
  size_t ShownCount() const { return initedTexts.size(); }
  vg::Text* ShownLine(size_t i) const {
    return i < initedTexts.size() ? initedTexts[i].text.get() : nullptr;
  }

 private:
  struct Line {
    vg::Ref<vg::Text> text;
    double created = 0.0;
  };
  void AddMusicLines();
  void ShowLine(size_t index);
  void DestroyAll();
  static float Step();

  float textLifeTime = 1.0f;
  size_t currentLineIndex = 0;
  float waitTimer = 0.0f;
  vg::Ref<vg::Text> lastInitedText;
  std::vector<Line> initedTexts;  // oldest first
};
