/*
 * Resolves picture names to shared renderer sprites through a process-wide cache, and converts a
 * sprite's pixel rectangle to texture coordinates. On a miss, load reads the file, decodes it and
 * hands the image to fromImage.
 */
#include "engine/ui/SpriteLibrary.h"

#include <string>
#include <unordered_map>

#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/core/Resources.h"
#include "engine/render/Textures.h"

namespace vg {

SpritePtr SpriteLibrary::fromImage(std::string_view name, Image image) {
  auto tex = std::make_shared<Texture>();
  tex->name = std::string(name);
  tex->image = std::move(image);
  return Sprite::create(tex);
}

SpritePtr SpriteLibrary::load(std::string_view name) {
  // Keyed by resource folder too: tests run engines over different folders.
  static std::unordered_map<std::string, SpritePtr> cache;
  if (name.empty() || !Resources::isSafeName(name)) return nullptr;
  const std::string root =
      Engine::hasCurrent() ? Engine::current().resources().root() : std::string();
  const std::string key = root + "|" + std::string(name);
  if (auto it = cache.find(key); it != cache.end()) return it->second;
  SpritePtr sprite;
  const std::string path = root + "/Sprites/" + std::string(name) + ".png";
  Image img;
  const auto bytes = Resources::readFile(path);
  if (bytes && textures::decode(*bytes, img)) {
    sprite = fromImage(name, std::move(img));
  } else {
    log::warning("sprite '" + std::string(name) + "': cannot read " + path);
  }
  // Null goes in as well, so a missing picture costs one read and one warning per key.
  cache[key] = sprite;
  return sprite;
}

Rect SpriteLibrary::uvRect(const Sprite& s) {
  // Without a usable size the full 0..1 range is returned, which also avoids dividing by zero.
  if (!s.texture || s.texture->image.width <= 0 || s.texture->image.height <= 0)
    return {0, 0, 1, 1};
  const float w = static_cast<float>(s.texture->image.width),
              h = static_cast<float>(s.texture->image.height);
  const Rect px = s.pixelRect();  // origin bottom left
  // Flips y to v: in a 100 x 100 texture, pixels {0, 0, 50, 25} give {0, 0.75, 0.5, 0.25}.
  return {px.x / w, (h - px.yMax()) / h, px.width / w, px.height / h};
}

}  // namespace vg
