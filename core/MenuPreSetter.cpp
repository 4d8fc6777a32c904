/*
 * Resets the time scale on awake and turns a pending Levels menu state into the first panel the
 * menu opens.
 */
#include "core/MenuPreSetter.h"

#include "core/MApplication.h"
#include "core/MenuPanelManager.h"
#include "engine/core/Reflect.h"
#include "engine/core/Time.h"

void MenuPreSetter::describe(vg::TypeBuilder<MenuPreSetter>& b) {
  b.field("MenuPanelManager", &MenuPreSetter::MenuPanelManager)
      .field("LevelsPanel", &MenuPreSetter::LevelsPanel);
}
VG_REGISTER(MenuPreSetter, "MenuPreSetter")

void MenuPreSetter::awake() {
  vg::Time::setTimeScale(1.0f);
  if (MApplication::MenuState() == Constants::MenuState::Levels) {
    if (MenuPanelManager) MenuPanelManager->FirstOpen = LevelsPanel;
    // The request is used up here, so the next menu load does not open the level list again by
    // itself.
    MApplication::SetMenuState(Constants::MenuState::None);
  }
}
