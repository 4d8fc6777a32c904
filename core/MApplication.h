#pragma once
// Process-wide state that survives scene changes.
#include "core/Constants.h"

class MApplication {
 public:
  static int CurrentLevel();
  static void SetCurrentLevel(int level);
  static Constants::MenuState MenuState();
  static void SetMenuState(Constants::MenuState state);
  // The first use keeps the screen from sleeping; the app calls it at start.
  static void Init();
  // Back to the start-up values (tests run many games in one process).
  static void Reset();

 private:
  static int currentLevel_;
  static Constants::MenuState menuState_;
  static bool initialised_;
};
