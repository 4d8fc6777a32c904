/*
 * Holds the current level and menu state in statics; the getters and setters call Init first, so
 * whichever is used first also keeps the screen awake.
 */
#include "core/MApplication.h"

#include "engine/platform/Platform.h"

int MApplication::currentLevel_ = 1;
Constants::MenuState MApplication::menuState_ = Constants::MenuState::None;
bool MApplication::initialised_ = false;

void MApplication::Init() {
  if (initialised_) return;
  initialised_ = true;
  vg::platform().keepScreenOn(true);
}

int MApplication::CurrentLevel() {
  Init();
  return currentLevel_;
}

void MApplication::SetCurrentLevel(int level) {
  Init();
  currentLevel_ = level;
}

Constants::MenuState MApplication::MenuState() {
  Init();
  return menuState_;
}

void MApplication::SetMenuState(Constants::MenuState state) {
  Init();
  menuState_ = state;
}

void MApplication::Reset() {
  currentLevel_ = 1;
  menuState_ = Constants::MenuState::None;
  // The next access runs Init again and repeats the screen request.
  initialised_ = false;
}
