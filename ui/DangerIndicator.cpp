/*
 * Shows a warning panel and swings its image's alpha back and forth between MinAlpha and MaxAlpha.
 * Activate and Deactivate switch the panel and isActive together, and update runs the pulse only
 * while that flag is set. Each fade is a straight run from a stored start alpha; the update after
 * its end picks the new direction.
 */
#include "ui/DangerIndicator.h"

#include <algorithm>

#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/core/Reflect.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Time.h"

void DangerIndicator::describe(vg::TypeBuilder<DangerIndicator>& b) {
  b.field("Panel", &DangerIndicator::Panel)
      .field("Text", &DangerIndicator::Text)
      .field("Duration", &DangerIndicator::Duration)
      .field("MaxAlpha", &DangerIndicator::MaxAlpha)
      .field("MinAlpha", &DangerIndicator::MinAlpha);
}
VG_REGISTER(DangerIndicator, "DangerIndicator")

DangerIndicator* DangerIndicator::Instance() {
  if (DangerIndicator* d = instance_.get()) return d;
  if (!vg::Engine::hasCurrent()) return nullptr;
  instance_ = vg::engine().findObjectOfType<DangerIndicator>(true);
  return instance_.get();
}

void DangerIndicator::awake() {
  if (!instance_) instance_ = this;
  if (!IDangerIndicator::Current()) IDangerIndicator::Register(this);
  vg::SceneObject* panel = Panel.get();
  if (panel) image = panel->getComponent<vg::UiImage>();
  // A missing image stops only the pulse; the panel can still be shown with its message.
  if (!image)
    vg::log::error("Set panel for danger indicator and check that panel have component 'Image'",
                   &object());
  if (panel) panel->setActive(false);
  isActive = false;
}

void DangerIndicator::onDestroy() {
  IDangerIndicator::Unregister(this);
  if (instance_.get() == this) instance_.reset();
}

float DangerIndicator::Alpha() const {
  const vg::UiImage* i = image.get();
  return i ? i->color.a : 0.0f;
}

void DangerIndicator::Activate(const std::string& message) {
  // A second call while the warning is up is ignored, so the first message stays until Deactivate.
  if (isActive) return;
  if (vg::Text* t = Text.get()) t->text = message;
  if (vg::SceneObject* p = Panel.get()) p->setActive(true);
  isActive = true;
}

// The fade state is left as it is, so the next activation carries on with the interrupted fade.
void DangerIndicator::Deactivate() {
  if (!isActive) return;
  if (vg::SceneObject* p = Panel.get()) p->setActive(false);
  isActive = false;
}

void DangerIndicator::update() {
  vg::UiImage* i = image.get();
  if (!isActive || !i) return;
  if (!fading) {
    // At an end: turn round, then fade the whole way over Duration.
    if (increase && i->color.a >= MaxAlpha)
      increase = false;
    else if (!increase && i->color.a <= MinAlpha)
      increase = true;
    fading = true;
    fadeFrom = i->color.a;
    fadeElapsed = 0.0f;
  }
  const float target = increase ? MaxAlpha : MinAlpha;
  fadeElapsed += vg::Time::deltaTime();
  // A Duration of zero or less finishes the fade at once instead of dividing by it.
  const float t = Duration > 0.0f ? std::clamp(fadeElapsed / Duration, 0.0f, 1.0f) : 1.0f;
  // Rising from 0.25 to 1 over 1 second, half a second gives 0.25 + 0.75 * 0.5 = 0.625.
  i->color.a = fadeFrom + (target - fadeFrom) * t;
  if (t >= 1.0f) fading = false;
}
