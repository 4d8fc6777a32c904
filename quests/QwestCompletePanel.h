#pragma once
// The panel that lists a finished quest's rewards; it pauses the game from
// showing until its fade-out ends.
#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/math/Color.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Text.h"

struct UniversalReward;
namespace vg {
class UiImage;
}

class QwestCompletePanel : public vg::Component {
  VG_TYPE(QwestCompletePanel)
 public:
  float DeactivateDelay = 0.0f;
  vg::Ref<vg::CanvasGroup> FadeGroup;  // none: the panel hides at once
  vg::Ref<vg::SceneObject> MissionCompletePanel;
  vg::Ref<vg::SceneObject> ContentContainer;
  vg::Ref<vg::Text> LineWithTextSample;  // an inactive line cloned for each reward
  // An inactive line with an image, cloned for an item's icon; none: the item's name as text.
  vg::Ref<vg::SceneObject> LineWithImageSample;
  vg::Ref<vg::Text> HeaderText;
  float FadeSpeed = 4.0f;  // alpha per second of real time while hiding

  bool timeWasFreezed = false;
  bool rewardShow = false;

  // Throws "Qwest Complete Panel Not Find" when none registered itself.
  static QwestCompletePanel& Instance();
  static QwestCompletePanel* Find() { return instance_; }

  void awake() override;
  void onDestroy() override;
  void update() override;

  void ShowCompletedQwestInfo(const std::string& headerMessage, const UniversalReward& reward);
  void HideQwestInfo();
  void AddTextInfo(const std::string& text, vg::Color color);
  void AddImageInfo(const std::string& spriteName);

  struct RewardLine {
    std::string text;
    vg::Color color;
    std::string icon;  // an item's sprite, shown as an image line
  };
  // The reward lines as shown, for the panel and its tests.
  static std::vector<RewardLine> RewardLines(const UniversalReward& reward);
  // The texts of the shown lines; an image line shows as its sprite's name.
  std::vector<std::string> ShownLines() const;

 private:
  void ShowLast(vg::SceneObject& line);
  vg::SceneObject& LineOf(vg::UiImage& image);
  vg::Routine HideRoutine();
  void Finish();
  std::vector<vg::Ref<vg::Text>> lines;
  size_t usedLines = 0;
  std::vector<vg::Ref<vg::UiImage>> images;
  size_t usedImages = 0;
  std::vector<std::string> shown;
  bool hiding = false;
  static inline QwestCompletePanel* instance_ = nullptr;
};
