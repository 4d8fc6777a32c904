#pragma once
// A picture for UI images: a texture and the part of it to show. Sprites by
// name come from resources/Sprites/<name>.png and are shared.
#include <memory>
#include <string>
#include <string_view>

#include "engine/math/Geometry.h"
#include "engine/render/Image.h"

namespace vg {

struct Sprite {
  std::string name;
  TexturePtr texture;
  Rect uv{0.0f, 0.0f, 1.0f, 1.0f};  // texture coordinates, v down
  float width = 0.0f;               // pixels of the source
  float height = 0.0f;

  // Null (with a warning, once per name) when there is no such picture.
  static std::shared_ptr<Sprite> load(std::string_view name);
  // A sprite over a whole CPU image (generated pictures, tests).
  static std::shared_ptr<Sprite> fromImage(std::string name, Image image);
};

using SpritePtr = std::shared_ptr<Sprite>;

}  // namespace vg
