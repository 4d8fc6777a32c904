/*
 * Ties one UI button to one stored quality level. A click goes through QualityManager, which
 * stores the level and raises updateQuality; that event brings enabled buttons back to
 * UpdateState, so the pressed one and the one it replaces both redraw.
 */
#include "core/QualityButton.h"

#include "core/QualityManager.h"
#include "engine/core/Log.h"
#include "engine/core/Reflect.h"
#include "engine/core/SceneObject.h"
#include "engine/ui/Button.h"

void QualityButton::describe(vg::TypeBuilder<QualityButton>& b) {
  b.field("ApplyNow", &QualityButton::ApplyNow)
      .field("QualityLvl", &QualityButton::QualityLvl)
      .field("OnStateObject", &QualityButton::OnStateObject)
      .field("OffStateObject", &QualityButton::OffStateObject);
  b.method("OnClick", &QualityButton::OnClick);
}
VG_REGISTER(QualityButton, "QualityButton")

void QualityButton::awake() {
  if (auto* button = getComponent<vg::Button>()) button->onClick.addListener([this] { OnClick(); });
}

void QualityButton::onEnable() {
  listener = QualityManager::updateQuality.add([this] { UpdateState(); }, *this);
  // Changes made while the button was disabled raised no call here, so catch up with the stored
  // level.
  UpdateState();
}

void QualityButton::onDisable() {
  QualityManager::updateQuality.remove(listener);
  listener = 0;
}

void QualityButton::OnClick() {
  // A click is outside input: without a manager it changes nothing rather than throwing.
  if (!QualityManager::Exists()) {
    vg::log::warning("QualityButton: no QualityManager, the quality is not changed", &object());
    return;
  }
  QualityManager::Instance().ChangeQuality(QualityLvl, ApplyNow);
}

void QualityButton::UpdateState() {
  // Reads the stored level, so the look can change before the delayed engine change and needs no
  // manager.
  const bool on = QualityManager::QualityLvl() == QualityLvl;
  if (vg::SceneObject* o = OnStateObject.get()) o->setActive(on);
  if (vg::SceneObject* o = OffStateObject.get()) o->setActive(!on);
}
