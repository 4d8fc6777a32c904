/*
 * Turns PNG files under the resource folder into shared sprites, cached for the life of the
 * process. A non-empty name that passes isSafeName is looked up first; on a miss stb_image decodes
 * the file and fromImage wraps the pixels in a sprite with its own texture.
 */
#include "engine/ui/Sprite.h"

#include <stb/stb_image.h>

#include <unordered_map>

#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/core/Resources.h"

namespace vg {

SpritePtr Sprite::fromImage(std::string name, Image image) {
  auto s = std::make_shared<Sprite>();
  s->name = name;
  s->width = static_cast<float>(image.width);
  s->height = static_cast<float>(image.height);
  s->texture = std::make_shared<Texture>();
  s->texture->name = std::move(name);
  s->texture->image = std::move(image);
  return s;
}

SpritePtr Sprite::load(std::string_view name) {
  // Keyed by resource folder too: tests run engines over different folders.
  static std::unordered_map<std::string, SpritePtr> cache;
  if (name.empty() || !Resources::isSafeName(name)) return nullptr;
  const std::string root =
      Engine::hasCurrent() ? Engine::current().resources().root() : std::string();
  const std::string key = root + "|" + std::string(name);
  if (auto it = cache.find(key); it != cache.end()) return it->second;
  SpritePtr sprite;
  const std::string path = root + "/Sprites/" + std::string(name) + ".png";
  int w = 0, h = 0, n = 0;
  // The final 4 makes stb_image deliver four channels whatever the file holds (n), so w * h * 4
  // bytes can be copied.
  if (unsigned char* pixels = stbi_load(path.c_str(), &w, &h, &n, 4)) {
    Image img;
    img.width = w;
    img.height = h;
    img.rgba.assign(pixels, pixels + static_cast<size_t>(w) * h * 4);
    stbi_image_free(pixels);
    sprite = fromImage(std::string(name), std::move(img));
  } else {
    log::warning("sprite '" + std::string(name) + "': cannot read " + path);
  }
  // A failed load is stored as null too, so the file is not tried again.
  cache[key] = sprite;
  return sprite;
}

}  // namespace vg
