#pragma once
// One stat's upgrade button: shows the stat level on its slider and lights
// up while a point can be spent on it.
#include "economy/PanelsList.h"
#include "economy/StatsList.h"
#include "engine/core/Component.h"

namespace vg {
class Slider;
class UiImage;
}  // namespace vg

class UpgradeElement : public vg::Component {
  VG_TYPE(UpgradeElement)
 public:
  PanelsList panel = PanelsList::none;
  StatsList stat = StatsList::none;
  vg::Ref<vg::UiImage> ButtonImage;
  vg::Ref<vg::Slider> progressBar;  // the stat level, 0..5

  static constexpr float DimmedAlpha = 0.3f;

  void start() override;
  void onEnable() override;

  // Points left, the level gate passed and the stat below its top level.
  bool IsCanRaise() const;
  void Upgrade();
  void SwitchButton();
  void UpdateButtonImage();
  void ShowLevel(int level);

 private:
  bool listening_ = false;
};
