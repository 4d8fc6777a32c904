#pragma once
// Scene names and the menu state handed between scenes.
#include <string>

struct Constants {
  // Loaded by the member's name.
  enum class Scenes { Menu = 0, Game = 1, PerformanceDetecting = 2 };
  enum class MenuState { None = 0, Levels = 1 };

  static std::string SceneName(Scenes scene);
};
