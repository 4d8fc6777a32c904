#pragma once
// The HUD message feed: short coloured lines appear one after another at a
// fixed spot, live a few seconds and go. Lines are pooled text objects; the
// queue is shown at a steady pace in game time, never more than
// MaxMessageCount - 1 lines at once between frames.
#include <string>
#include <vector>

#include "core/IInGameLog.h"
#include "core/IRadioNameFeed.h"
#include "core/MessageType.h"
#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/math/Color.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"

class InGameLogManager : public vg::Component, public IInGameLog, public IRadioNameFeed {
  VG_TYPE(InGameLogManager)
 public:
  vg::Ref<vg::Text> TextSample;             // the line template (a pool template)
  vg::Ref<vg::SceneObject> InGameLogPanel;  // parent of the lines
  vg::Ref<vg::RectTransform>
      StartTextPosition;         // where a line appears; the feed runs while it is shown
  int MaxMessageCount = 4;       // below 1 counts as 1
  float StartedShowTime = 0.5f;  // seconds between two lines appearing
  float MessageLifeTime = 3.0f;  // seconds a line stays

  static constexpr int KindCount = 16;

  void awake() override;
  void update() override;
  void onDestroy() override;

  // The registered feed; logs "InGameLogManager is not initialized" and gives null without one.
  static InGameLogManager* Instance();

  void RegisterNewMessage(MessageType messageType, const std::string& specificString) override;
  void ShowRadioName(const std::string& stationName) override {
    RegisterNewMessage(MessageType::RadioName, stationName);
  }
  // More than StartedShowTime has passed since the last line appeared.
  bool LogFree() const;

  // The line for a kind: its format with text in place of {0} (text never read as a format).
  // A kind outside the table gives the text alone.
  static std::string FormatMessage(MessageType messageType, const std::string& text);
  // A kind outside the table gives white.
  static vg::Color MessageColor(MessageType messageType);

  // For tests and diagnostics.
  size_t WaitingCount() const { return messageStack.size() - stackHead; }
  size_t ShownCount() const { return showedMessage.size(); }
  vg::Text* ShownLine(size_t i) const {
    return i < showedMessage.size() ? showedMessage[i].line.get() : nullptr;
  }

 private:
  struct Shown {
    vg::Ref<vg::Text> line;
    double removeAt = 0.0;  // game time the removal routine ends
  };
  void RemoveShown(size_t index);
  int EffectiveMaxCount() const { return MaxMessageCount < 1 ? 1 : MaxMessageCount; }

  double lastMessageShowedTime = -1e9;
  // Waiting lines, first in first out: read from stackHead, compacted when drained.
  std::vector<vg::Ref<vg::Text>> messageStack;
  size_t stackHead = 0;
  std::vector<Shown> showedMessage;  // oldest first
};
