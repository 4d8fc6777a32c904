#pragma once
// A slider bar showing a stat's fraction; blinks (animator trigger "Blink")
// when the stat changes.
#include "engine/core/Object.h"
#include "engine/math/Color.h"
#include "player/CharacterStatDisplay.h"

namespace vg {
class Animator;
class Slider;
class UiImage;
}  // namespace vg

class StatBar : public CharacterStatDisplay {
  VG_TYPE(StatBar)
 public:
  bool DoSetColor = false;
  vg::Color BarColor = vg::Color::white();
  float fillAmountPercent = 1.0f;  // the slider value of a full stat
  bool DoBlink = true;
  vg::Ref<vg::Animator> BlinkingAnimator;  // found among the children when empty

  void awake() override;
  void onEnable() override;

  void UpdateDisplayValue() override;
  void OnChanged(float amount) override;

  void Blink(vg::Color color);
  void BlinkRed();
  void BlinkGreen();

  // The displayed fraction of the stat, 0..1.
  float DisplayedFraction() const { return dx; }

 private:
  vg::Ref<vg::Slider> slider_;
  vg::Ref<vg::UiImage> fillImage_;
  vg::Ref<vg::UiImage> blinkingImage_;
  bool delayedBlink = false;
  float dx = 0.0f;
};
