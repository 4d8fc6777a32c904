#pragma once
// Named shader inputs: floats, vectors and colours (one Vec4 slot each) and
// textures with their offset and scale ("<name>_ST"). Materials keep their
// properties in one; renderers carry one as per-object overrides that leave
// the shared material untouched.
#include <string>
#include <string_view>
#include <vector>

#include "engine/math/Color.h"
#include "engine/math/Vec2.h"
#include "engine/math/Vec4.h"
#include "engine/render/Image.h"

namespace vg {

class MaterialPropertyBlock {
 public:
  struct Value {
    std::string name;
    Vec4 value;
  };
  struct TextureSlot {
    std::string name;
    TexturePtr texture;
    Vec4 st{1, 1, 0, 0};  // scale x, y, offset x, y
  };

  void setFloat(std::string_view name, float v) { setVector(name, {v, 0, 0, 0}); }
  void setVector(std::string_view name, Vec4 v);
  void setColor(std::string_view name, Color c) { setVector(name, {c.r, c.g, c.b, c.a}); }
  void setTexture(std::string_view name, TexturePtr texture);
  void setTextureOffset(std::string_view name, Vec2 offset);
  void setTextureScale(std::string_view name, Vec2 scale);

  bool has(std::string_view name) const { return findValue(name) != nullptr; }
  bool hasTexture(std::string_view name) const { return findTexture(name) != nullptr; }
  float getFloat(std::string_view name, float fallback = 0.0f) const;
  Vec4 getVector(std::string_view name, Vec4 fallback = {}) const;
  Color getColor(std::string_view name, Color fallback = Color::white()) const;
  TexturePtr getTexture(std::string_view name) const;
  Vec2 getTextureOffset(std::string_view name) const;
  Vec2 getTextureScale(std::string_view name) const;

  bool isEmpty() const { return values_.empty() && textures_.empty(); }
  void clear();
  const std::vector<Value>& values() const { return values_; }
  const std::vector<TextureSlot>& textures() const { return textures_; }
  // Bumped on every change (the backend re-reads uniforms when it moves).
  uint64_t version() const { return version_; }

  const Value* findValue(std::string_view name) const;
  const TextureSlot* findTexture(std::string_view name) const;

 private:
  TextureSlot& textureSlot(std::string_view name);
  std::vector<Value> values_;
  std::vector<TextureSlot> textures_;
  uint64_t version_ = 0;
};

}  // namespace vg
