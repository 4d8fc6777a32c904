/*
 * Places one shared tooltip beside a UI element and hides it after a delay. ShowInfo activates the
 * container, moves this object under the target, offsets it and restarts the timer; HideAfter or a
 * disable then hides the container again.
 */
#include "ui/UIDescriptor.h"

#include "engine/core/Engine.h"
#include "engine/core/Reflect.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Transform.h"
#include "engine/platform/Platform.h"
#include "engine/ui/UiSystem.h"

void UIDescriptor::describe(vg::TypeBuilder<UIDescriptor>& b) {
  b.field("Container", &UIDescriptor::Container)
      .field("DescriptionText", &UIDescriptor::DescriptionText);
  b.method("HideInfo", &UIDescriptor::HideInfo);
}
VG_REGISTER(UIDescriptor, "UIDescriptor")

UIDescriptor* UIDescriptor::Instance() {
  return instance_.get();
}

void UIDescriptor::awake() {
  instance_ = this;
}

void UIDescriptor::onDestroy() {
  // Another instance may have registered since, so only this object's own registration is removed.
  if (instance_.get() == this) instance_.reset();
}

void UIDescriptor::onDisable() {
  HideInfo();
}

void UIDescriptor::ShowInfo(vg::RectTransform* target, const std::string& description,
                            float showedTime) {
  if (vg::SceneObject* c = Container.get()) c->setActive(true);
  auto* own = getComponent<vg::RectTransform>();
  if (target && own) {
    vg::engine().service<vg::UiSystem>().ensureLayout();
    transform().setParent(&target->transform(), false);
    transform().setLocalPosition(vg::Vec3::zero());
    // Centred anchors make the offsets below count from the middle of the target, now the parent.
    own->anchorMin = own->anchorMax = {0.5f, 0.5f};
    own->anchoredPosition = {0.0f, 0.0f};
    const vg::Rect mine = own->rect();
    const vg::Rect theirs = target->rect();
    const vg::Vec2 at = target->screenCenter();
    const vg::Platform& p = vg::platform();
    // Towards the middle of the screen, so the box stays on it.
    const float dy = mine.height * 0.5f + theirs.height * 0.5f;
    const float dx = mine.width * 0.5f + theirs.width * 0.5f;
    // Half of both sizes puts the boxes edge to edge: heights 40 and 60 give dy = 20 + 30 = 50. A
    // target centre past half the screen height gets -50, otherwise +50; x follows the same rule.
    own->anchoredPosition.y = at.y > p.screenHeight() * 0.5f ? -dy : dy;
    own->anchoredPosition.x = at.x > p.screenWidth() * 0.5f ? -dx : dx;
  }
  transform().setLocalScale(vg::Vec3::one());
  if (vg::Text* t = DescriptionText.get()) t->text = description;
  // A timer left from an earlier call would hide the new text too early.
  if (timerRunning) stopRoutine(hideTimer);
  timerRunning = true;
  hideTimer = startRoutine(HideAfter(showedTime));
}

vg::Routine UIDescriptor::HideAfter(float seconds) {
  co_await vg::wait::realSeconds(seconds);
  // Cleared on finishing, so the next ShowInfo does not stop a routine that has already ended.
  timerRunning = false;
  HideInfo();
}

void UIDescriptor::HideInfo() {
  if (vg::SceneObject* c = Container.get()) c->setActive(false);
}
