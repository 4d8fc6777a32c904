#include "core/Constants.h"

#include "engine/core/Reflect.h"

VG_ENUM(Constants::Scenes, {"Menu", Constants::Scenes::Menu}, {"Game", Constants::Scenes::Game},
        {"PerformanceDetecting", Constants::Scenes::PerformanceDetecting})
VG_ENUM(Constants::MenuState, {"None", Constants::MenuState::None},
        {"Levels", Constants::MenuState::Levels})

std::string Constants::SceneName(Scenes scene) {
  for (const auto& [name, value] : vg::EnumNames<Scenes>::list())
    if (value == scene) return std::string(name);
  return "Menu";
}
