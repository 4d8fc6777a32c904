/*
 * Turns a stat's current and maximum values into a slider position and plays a blink through an
 * animator. awake() collects the slider, the images and the animator, and the other methods do
 * without whichever of them was not found. A blink requested while the bar is inactive is
 * remembered in a flag and played by onEnable().
 */
#include "player/StatBar.h"

#include <algorithm>

#include "engine/anim/Animator.h"
#include "engine/core/Log.h"
#include "engine/core/Reflect.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Slider.h"
#include "engine/ui/UiImage.h"

void StatBar::describe(vg::TypeBuilder<StatBar>& b) {
  b.inherit<CharacterStatDisplay>();
  b.field("DoSetColor", &StatBar::DoSetColor)
      .field("BarColor", &StatBar::BarColor)
      .field("fillAmountPercent", &StatBar::fillAmountPercent)
      .field("DoBlink", &StatBar::DoBlink)
      .field("BlinkingAnimator", &StatBar::BlinkingAnimator);
  b.method("BlinkRed", &StatBar::BlinkRed).method("BlinkGreen", &StatBar::BlinkGreen);
}
VG_REGISTER(StatBar, "StatBar")

void StatBar::awake() {
  slider_ = getComponent<vg::Slider>();
  if (!slider_) {
    vg::log::error("Can't find Slider", &object());
    // Without a slider the bar switches itself off and skips the base class's awake().
    setEnabled(false);
    return;
  }
  if (DoSetColor) {
    if (auto* fill = slider_->fillRect.get(); !fill) {
      vg::log::error("Can't set the color because fillRect is null", &object());
    } else if (fillImage_ = fill->object().getComponent<vg::UiImage>(); !fillImage_) {
      vg::log::error("Can't set the color because can't find Image", &object());
    } else {
      fillImage_->color = BarColor;
    }
  }
  // A bar that never blinks needs no animator.
  if (DoBlink) {
    if (!BlinkingAnimator) BlinkingAnimator = object().getComponentInChildren<vg::Animator>(true);
    if (!BlinkingAnimator) {
      vg::log::error("Can't find blinkingAnimator", &object());
    } else if (blinkingImage_ = BlinkingAnimator->object().getComponent<vg::UiImage>();
               !blinkingImage_) {
      vg::log::error("Can't find blinkingImage", &object());
    }
  }
  CharacterStatDisplay::awake();
}

void StatBar::onEnable() {
  // The flag holds one blink, however many were requested while the bar was inactive.
  if (!delayedBlink || !blinkingImage_) return;
  delayedBlink = false;
  // Blink() had already coloured the image when it was put off, so passing the image's own colour
  // back keeps the requested one.
  Blink(blinkingImage_->color);
}

void StatBar::UpdateDisplayValue() {
  // A maximum of 0 or less shows an empty bar instead of dividing by it. With current 30, max 120
  // and fillAmountPercent 0.8 the fraction is 0.25 and the slider gets 0.2.
  dx = max > 0.0f ? std::clamp(current / max, 0.0f, 1.0f) : 0.0f;
  if (auto* slider = slider_.get()) slider->setValue(fillAmountPercent * dx);
}

void StatBar::OnChanged(float amount) {
  if (DoBlink) Blink(BarColor);
}

void StatBar::Blink(vg::Color color) {
  auto* animator = BlinkingAnimator.get();
  auto* image = blinkingImage_.get();
  if (!animator || !image) return;
  // Takes over the hue and sets alpha to 0. Without DoSetColor the colour argument has no effect,
  // so red and green blinks look alike.
  if (DoSetColor) image->color = vg::Color{color.r, color.g, color.b, 0.0f};
  // An inactive animator drops triggers: keep the blink for the next enable.
  if (isActiveAndEnabled())
    animator->setTrigger("Blink");
  else
    delayedBlink = true;
}

// Does nothing when DoBlink is off, because awake() looks for the blinking image only with it on.
void StatBar::BlinkRed() {
  Blink(vg::Color::red());
}

void StatBar::BlinkGreen() {
  Blink(vg::Color::green());
}
