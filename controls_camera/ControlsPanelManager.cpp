/*
 * Maps each panel type to a ControlPanel among the children and moves between them, pairing the
 * panels' open and close hooks with the MenuPanelManager's switch. SwitchPanel depends on awake
 * having run, which settles Controls::Source, fills the map and finds the panel that is open at
 * the start. ApplySource changes visibility alone and leaves activePanel as it is.
 */
#include "controls_camera/ControlsPanelManager.h"

#include <stdexcept>

#include "controls_camera/Controls.h"
#include "controls_camera/SubPanel.h"
#include "controls_camera/SubPanelsController.h"
#include "core/BaseProfile.h"
#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/core/Reflect.h"
#include "engine/core/SceneObject.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/UiSystem.h"

namespace Game::GlobalComponent {

vg::Ref<ControlsPanelManager> ControlsPanelManager::instance;

void ControlsPanelManager::describe(vg::TypeBuilder<ControlsPanelManager>& b) {
  b.field("InputSource", &ControlsPanelManager::InputSource);
  b.method("SwitchPanel", &ControlsPanelManager::SwitchPanel);
  // Before the MenuPanelManager's start, which opens the first panel.
  b.executionOrder(-10);
}
VG_REGISTER(ControlsPanelManager, "ControlsPanelManager")

ControlsPanelManager* ControlsPanelManager::Instance() {
  // Lets callers reach the manager before its awake has run; a failed search is repeated on the
  // next call.
  if (!instance) {
    if (vg::SceneObject* o = vg::engine().find(ControlsPath))
      instance = o->getComponent<ControlsPanelManager>();
  }
  return instance.get();
}

MenuPanelManager* ControlsPanelManager::PanelManager() {
  if (!panelManager) panelManager = getComponent<MenuPanelManager>();
  return panelManager.get();
}

void ControlsPanelManager::awake() {
  instance = this;
  const int stored =
      BaseProfile::ResolveOrHeal<int>(Controls::ControlsSourceKey, static_cast<int>(InputSource));
  // A stored number outside 0 to 2, such as 7, falls back to InputSource instead of being cast to
  // a value the enum lacks.
  Controls::Source = stored >= 0 && stored <= 2 ? static_cast<ControlsSource>(stored) : InputSource;
  ApplySource();

  RegisterPanels();
  MenuPanelManager* manager = PanelManager();
  // Follows FirstOpen down through nested managers until it meets a ControlPanel: if the first
  // panel holds another MenuPanelManager, the next pass inspects that one's FirstOpen. With no
  // manager on this object the loop is skipped and activePanel stays empty.
  while (manager) {
    vg::Animator* first = manager->FirstOpen.get();
    vg::SceneObject* o = first ? &first->object() : nullptr;
    if (o) {
      if (auto* panel = o->getComponent<ControlPanel>()) {
        activePanel = panel;
        break;
      }
      // A manager that names its own object as first panel would repeat this pass forever, so it
      // falls through to the error.
      if (auto* nested = o->getComponent<MenuPanelManager>(); nested && nested != manager) {
        manager = nested;
        continue;
      }
    }
    vg::log::error(
        "Check the first panel of MenuPanelManager: it needs a ControlPanel or a "
        "MenuPanelManager component",
        o ? o : &object());
    throw std::invalid_argument("Can't find ControlPanel component or MenuPanelManager");
  }
  // Only the hook runs here; opening the panel itself is left to the MenuPanelManager's start.
  if (activePanel) activePanel->OnOpen();
}

void ControlsPanelManager::onDestroy() {
  // Another manager may have taken the slot in its own awake, so only the current holder clears
  // it.
  if (instance.get() == this) instance.reset();
}

void ControlsPanelManager::RegisterPanels() {
  panels.clear();
  for (ControlPanel* p : object().getComponentsInChildren<ControlPanel>(true)) {
    // Sub-panels must not take a type's entry in the map; they are chosen by index in
    // SwitchSubPanel.
    if (dynamic_cast<SubPanel*>(p)) continue;
    // try_emplace keeps the first panel found for a type, so child order decides between
    // duplicates.
    auto [it, added] = panels.try_emplace(p->GetPanelType(), p);
    if (!added)
      vg::log::error("ControlsPanelManager: a second panel of type " +
                         std::to_string(static_cast<int>(p->GetPanelType())) + " is not registered",
                     &p->object());
  }
}

void ControlsPanelManager::SwitchPanel(ControlsType type) {
  auto it = panels.find(type);
  // An unregistered type or an empty reference leaves the current panel open.
  if (it == panels.end() || !it->second) return;
  ControlPanel* next = it->second.get();
  if (next == activePanel.get()) return;
  // The old panel closes before the new one opens, and activePanel changes last, so ActivePanel()
  // still returns the old panel inside both hooks.
  if (activePanel) activePanel->OnClose();
  if (MenuPanelManager* manager = PanelManager()) manager->OpenPanel(next->GetPanelAnimator());
  next->OnOpen();
  activePanel = next;
}

void ControlsPanelManager::SwitchSubPanel(ControlsType type, int subPanelIndex) {
  SwitchPanel(type);
  // SwitchPanel returns early if this panel is already active, so the index is applied separately.
  // A panel that is not a SubPanelsController ignores it.
  if (auto* sub = dynamic_cast<SubPanelsController*>(activePanel.get())) sub->OnOpen(subPanelIndex);
}

vg::Transform* ControlsPanelManager::GetControlPanel(ControlsType type) {
  RegisterPanels();
  auto it = panels.find(type);
  return it != panels.end() && it->second ? &it->second->transform() : nullptr;
}

void ControlsPanelManager::ApplySource() {
  // A canvas group hides and blocks the whole tree without touching which
  // panel is open, so switching back restores the same panel.
  auto* group = getComponent<vg::CanvasGroup>();
  const bool shown = Controls::Source != ControlsSource::Keyboard;
  if (!group) {
    // Without a group nothing was ever hidden, so one is added only when there is something to
    // hide.
    if (shown) return;
    group = object().addComponent<vg::CanvasGroup>();
  }
  group->alpha = shown ? 1.0f : 0.0f;
  group->interactable = shown;
  group->blocksRaycasts = shown;
  vg::UiSystem::markDirty(object());
}

}  // namespace Game::GlobalComponent
