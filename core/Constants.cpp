#include "core/Constants.h"


std::string Constants::SceneName(Scenes scene) {
  for (const auto& [name, value] : vg::EnumNames<Scenes>::list())
    if (value == scene) return std::string(name);
  return "Menu";
}
