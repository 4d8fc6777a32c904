/*
 * Turns a sprite's pixel rectangle into a world size and texture coordinates; both start from
 * pixelRect, so an empty rect means the whole texture in either.
 */
#include "engine/render/Sprite.h"

#include "engine/math/Vec4.h"

namespace vg {

std::shared_ptr<Sprite> Sprite::create(TexturePtr texture, Rect rect, Vec2 pivot, float ppu) {
  auto s = std::make_shared<Sprite>();
  s->texture = std::move(texture);
  s->rect = rect;
  s->pivot = pivot;
  // size() divides by this, so zero or less becomes 100.
  s->pixelsPerUnit = ppu > 0 ? ppu : 100.0f;
  return s;
}

Rect Sprite::pixelRect() const {
  if (rect.width > 0 && rect.height > 0) return rect;
  return texture ? Rect{0, 0, static_cast<float>(texture->width()), static_cast<float>(texture->height())} : Rect{0, 0, 1, 1};
}

Vec2 Sprite::size() const {
  const Rect r = pixelRect();
  return {r.width / pixelsPerUnit, r.height / pixelsPerUnit};
}

// A 32x32 rect at (64, 0) in a 128x64 texture gives scale (0.25, 0.5) and offset (0.5, 0).
Vec4 Sprite::uvScaleOffset() const {
  const Rect r = pixelRect();
  const float tw = texture && texture->width() > 0 ? static_cast<float>(texture->width()) : r.width;
  const float th = texture && texture->height() > 0 ? static_cast<float>(texture->height()) : r.height;
  // Texture v runs up from the bottom row (the shaders flip image rows).
  return {r.width / tw, r.height / th, r.x / tw, r.y / th};
}

}  // namespace vg
