#pragma once
// UI pictures by name: resources/Sprites/<name>.png as renderer sprites
// (the texture carries the name), loaded once and shared.
#include <string_view>

#include "engine/math/Geometry.h"
#include "engine/render/Sprite.h"

namespace vg {

class SpriteLibrary {
 public:
  // Null (with a warning, once per name) when there is no such picture.
  static SpritePtr load(std::string_view name);
  // A sprite over a whole CPU image (generated pictures, tests).
  static SpritePtr fromImage(std::string_view name, Image image);
  // The sprite's part of its texture in UI texture coordinates (v down from the top row).
  static Rect uvRect(const Sprite& sprite);
};

}  // namespace vg
