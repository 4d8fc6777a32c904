/*
 * Sends the player from the menu to the measurement scene on start, unless a measurement has been
 * recorded.
 */
#include "core/PerformanceDetectingManager.h"

#include "core/LoadSceneController.h"
#include "core/MenuPanelManager.h"
#include "core/QualityManager.h"
#include "engine/anim/Animator.h"
#include "engine/core/Reflect.h"
#include "engine/core/SceneObject.h"

void PerformanceDetectingManager::describe(vg::TypeBuilder<PerformanceDetectingManager>& b) {
  b.field("MenuPanelManager", &PerformanceDetectingManager::MenuPanelManager);
}
VG_REGISTER(PerformanceDetectingManager, "PerformanceDetectingManager")

void PerformanceDetectingManager::start() {
  if (QualityManager::PerformanceDetected()) return;
  if (::MenuPanelManager* menu = MenuPanelManager.get()) {
    // The panel is hidden and the reference then cleared, so that FirstOpen no longer names a
    // panel to open while the other scene loads.
    if (vg::Animator* first = menu->FirstOpen.get()) first->object().setActive(false);
    menu->FirstOpen.reset();
  }
  LoadSceneController* loader = getComponent<LoadSceneController>();
  // A loader already on this object is reused and its target scene overwritten; otherwise one is
  // added.
  if (!loader) loader = object().addComponent<LoadSceneController>();
  loader->SceneToLoad = Constants::Scenes::PerformanceDetecting;
  loader->Load();
}
