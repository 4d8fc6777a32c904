/*
 * Stores shader inputs in two small lists searched by name from the front. Setters overwrite an
 * existing entry or append one, so a name appears at most once per list, and they raise the
 * version; getters return a fallback for a missing name.
 */
#include "engine/render/MaterialPropertyBlock.h"

namespace vg {

const MaterialPropertyBlock::Value* MaterialPropertyBlock::findValue(std::string_view name) const {
  for (const auto& v : values_)
    if (v.name == name) return &v;
  return nullptr;
}

const MaterialPropertyBlock::TextureSlot* MaterialPropertyBlock::findTexture(std::string_view name) const {
  for (const auto& t : textures_)
    if (t.name == name) return &t;
  return nullptr;
}

void MaterialPropertyBlock::setVector(std::string_view name, Vec4 v) {
  // Raised even when the new value equals the old one.
  ++version_;
  for (auto& e : values_)
    if (e.name == name) {
      e.value = v;
      return;
    }
  values_.push_back({std::string(name), v});
}

// Finds or creates the slot for the texture setters and counts as a change in itself. The
// reference holds only until another slot is appended, as the vector may then move.
MaterialPropertyBlock::TextureSlot& MaterialPropertyBlock::textureSlot(std::string_view name) {
  ++version_;
  for (auto& t : textures_)
    if (t.name == name) return t;
  // A slot made by setting just an offset or scale has a null texture, yet hasTexture() reports
  // it.
  textures_.push_back({std::string(name), nullptr, {1, 1, 0, 0}});
  return textures_.back();
}

void MaterialPropertyBlock::setTexture(std::string_view name, TexturePtr texture) {
  textureSlot(name).texture = std::move(texture);
}

void MaterialPropertyBlock::setTextureOffset(std::string_view name, Vec2 offset) {
  auto& t = textureSlot(name);
  t.st.z = offset.x;
  t.st.w = offset.y;
}

void MaterialPropertyBlock::setTextureScale(std::string_view name, Vec2 scale) {
  auto& t = textureSlot(name);
  t.st.x = scale.x;
  t.st.y = scale.y;
}

float MaterialPropertyBlock::getFloat(std::string_view name, float fallback) const {
  const Value* v = findValue(name);
  return v ? v->value.x : fallback;
}

Vec4 MaterialPropertyBlock::getVector(std::string_view name, Vec4 fallback) const {
  const Value* v = findValue(name);
  return v ? v->value : fallback;
}

Color MaterialPropertyBlock::getColor(std::string_view name, Color fallback) const {
  const Value* v = findValue(name);
  return v ? Color{v->value.x, v->value.y, v->value.z, v->value.w} : fallback;
}

// Null means either no slot or a slot without a texture.
TexturePtr MaterialPropertyBlock::getTexture(std::string_view name) const {
  const TextureSlot* t = findTexture(name);
  return t ? t->texture : nullptr;
}

Vec2 MaterialPropertyBlock::getTextureOffset(std::string_view name) const {
  const TextureSlot* t = findTexture(name);
  return t ? Vec2{t->st.z, t->st.w} : Vec2{0, 0};
}

Vec2 MaterialPropertyBlock::getTextureScale(std::string_view name) const {
  const TextureSlot* t = findTexture(name);
  return t ? Vec2{t->st.x, t->st.y} : Vec2{1, 1};
}

void MaterialPropertyBlock::clear() {
  values_.clear();
  textures_.clear();
  // The version moves on rather than returning to 0, so a reader comparing versions notices the
  // clearing.
  ++version_;
}

}  // namespace vg
