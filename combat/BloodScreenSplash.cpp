/*
 * Drives the opacity of a screen overlay from a countdown. Hit refills the countdown, and update
 * turns the time left into alpha each frame. A hit during the fade starts it over at full strength
 * instead of adding to it.
 */
#include "combat/BloodScreenSplash.h"

#include "engine/core/Reflect.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Time.h"
#include "engine/math/Mathf.h"
#include "engine/ui/UiImage.h"

void BloodScreenSplash::describe(vg::TypeBuilder<BloodScreenSplash>& b) {
  b.field("FadeoutTimer", &BloodScreenSplash::FadeoutTimer)
      .field("MaxAlpha", &BloodScreenSplash::MaxAlpha);
  b.method("Hit", &BloodScreenSplash::Hit);
}
VG_REGISTER(BloodScreenSplash, "BloodScreenSplash")

BloodScreenSplash* BloodScreenSplash::Instance() {
  return instance_.get();
}

void BloodScreenSplash::awake() {
  instance_ = this;
  bloodTexture = object().getComponent<vg::UiImage>();
}

void BloodScreenSplash::onDestroy() {
  if (instance_.get() == this) instance_.reset();
}

void BloodScreenSplash::Hit() {
  timeout = FadeoutTimer;
}

void BloodScreenSplash::update() {
  if (vg::UiImage* overlay = bloodTexture.get()) {
    // With a timer of 2, 0.5 left and MaxAlpha 0.5, fade is 0.25 and alpha 0.125. A timer of 0 or
    // less keeps the overlay invisible and avoids the division.
    const float fade = FadeoutTimer > 0.0f ? timeout / FadeoutTimer : 0.0f;
    overlay->color.a = vg::math::clamp01(fade) * MaxAlpha;
  }
  timeout -= vg::Time::deltaTime();
}
