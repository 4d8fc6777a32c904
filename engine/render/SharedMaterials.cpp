/*
 * Hands out materials by a text key built from shader, texture and colour, reusing one while
 * somebody still holds it and making a new one otherwise.
 */
#include "engine/render/SharedMaterials.h"

#include <cstdio>

#include "engine/core/Engine.h"
#include "engine/render/Textures.h"

namespace vg {

SharedMaterials& SharedMaterials::get() {
  return engine().service<SharedMaterials>();
}

MaterialPtr SharedMaterials::find(const std::string& shader, Color color,
                                  const std::string& texture) {
  // Exact colour bits: two colours that print alike are still two materials.
  char rgba[40];
  std::snprintf(rgba, sizeof rgba, "%a,%a,%a,%a", color.r, color.g, color.b, color.a);
  key_.assign(shader).append(1, '\n').append(texture).append(1, '\n').append(rgba);
  auto found = live_.find(key_);
  if (found != live_.end())
    if (MaterialPtr m = found->second.lock()) return m;
  // An expired entry is refilled in place; only an unknown key adds one to the map.
  std::weak_ptr<Material>& slot = found != live_.end() ? found->second : live_[key_];
  auto m = std::make_shared<Material>(shader.empty() ? Shader::defaultLit() : Shader::find(shader));
  m->setColor(color);
  if (!texture.empty()) m->setMainTexture(textures::load(texture));
  slot = m;
  return m;
}

int SharedMaterials::liveCount() const {
  int n = 0;
  // Expired entries stay in the map, so its size would count too many.
  for (const auto& [key, m] : live_) n += !m.expired();
  return n;
}

}  // namespace vg
