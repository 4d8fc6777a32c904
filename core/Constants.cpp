/*
 * Turns a scene value into its registered name, or "Menu" for a value without one.
 */
#include "core/Constants.h"


std::string Constants::SceneName(Scenes scene) {
  return std::string(vg::enumName(scene).value_or("Menu"));
}
