/*
 * Keeps a panel visible around a delayed callback: each StartWaiting raises the waiting count and
 * starts its own Wait routine, which lowers the count at its end.
 */
#include "core/WaitingPanelController.h"

#include "core/QualityManager.h"
#include "engine/core/Reflect.h"
#include "engine/core/SceneObject.h"

vg::Ref<WaitingPanelController> WaitingPanelController::instance;

void WaitingPanelController::describe(vg::TypeBuilder<WaitingPanelController>& b) {
  b.field("PanelWaiting", &WaitingPanelController::PanelWaiting);
}
VG_REGISTER(WaitingPanelController, "WaitingPanelController")

WaitingPanelController* WaitingPanelController::Instance() { return instance.get(); }

void WaitingPanelController::awake() {
  // The first live controller keeps the registration; a later one does not replace it.
  if (!instance) instance = this;
}

void WaitingPanelController::onDestroy() {
  if (instance.get() == this) instance.reset();
}

void WaitingPanelController::StartWaiting(std::function<void()> callback) {
  ++waiting;
  if (vg::SceneObject* p = PanelWaiting.get()) p->setActive(true);
  startRoutine(Wait(std::move(callback)));
}

vg::Routine WaitingPanelController::Wait(std::function<void()> callback) {
  timer = QualityManager::ApplyDelay;
  co_await vg::wait::realSeconds(QualityManager::ApplyDelay);
  // An empty callback is allowed; the panel still stays up for both delays.
  if (callback) callback();
  co_await vg::wait::realSeconds(QualityManager::HideDelay);
  if (--waiting == 0)
    if (vg::SceneObject* p = PanelWaiting.get()) p->setActive(false);
}
