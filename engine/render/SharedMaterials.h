#pragma once
// The materials renderers made from data share: one per shader, colour and
// texture, so their draws batch. A service; it holds the materials weakly,
// so one lives as long as a renderer uses it. A renderer's material() still
// swaps in a private copy before a change (see Renderable).
#include <string>
#include <unordered_map>

#include "engine/math/Color.h"
#include "engine/render/Material.h"

namespace vg {

class Engine;

class SharedMaterials {
 public:
  explicit SharedMaterials(Engine&) {}
  static SharedMaterials& get();

  // The live material for this shader (empty: the default lit one), colour
  // and texture resource (empty: none), made on first use.
  MaterialPtr find(const std::string& shader, Color color, const std::string& texture);
  // Materials made and still alive.
  int liveCount() const;

 private:
  std::unordered_map<std::string, std::weak_ptr<Material>> live_;
  std::string key_;  // reused, so a look-up of a live material allocates nothing
};

}  // namespace vg
