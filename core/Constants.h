#pragma once
// Scene names and the menu state handed between scenes.
#include <string>

#include "engine/core/EnumNames.h"

struct Constants {
  // Loaded by the member's name.
  enum class Scenes { Menu = 0, Game = 1, PerformanceDetecting = 2 };
  enum class MenuState { None = 0, Levels = 1 };

  static std::string SceneName(Scenes scene);
};

VG_ENUM(Constants::Scenes, {"Menu", Constants::Scenes::Menu}, {"Game", Constants::Scenes::Game},
        {"PerformanceDetecting", Constants::Scenes::PerformanceDetecting})
VG_ENUM(Constants::MenuState, {"None", Constants::MenuState::None},
        {"Levels", Constants::MenuState::Levels})
