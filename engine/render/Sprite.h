#pragma once
// A rectangle of a texture (pixels, origin bottom left), with a pivot and
// a pixels-per-unit size for drawing it in the world.
#include <memory>

#include "engine/math/Geometry.h"
#include "engine/math/Vec4.h"
#include "engine/render/Image.h"

namespace vg {

struct Sprite {
  TexturePtr texture;
  Rect rect;                    // pixels; empty: the whole texture
  Vec2 pivot{0.5f, 0.5f};       // normalised within the rect
  float pixelsPerUnit = 100.0f;

  static std::shared_ptr<Sprite> create(TexturePtr texture, Rect rect = {}, Vec2 pivot = {0.5f, 0.5f},
                                        float pixelsPerUnit = 100.0f);
  Rect pixelRect() const;
  // World size in units.
  Vec2 size() const;
  // Texture scale and offset that map 0..1 onto the rect.
  Vec4 uvScaleOffset() const;
};

using SpritePtr = std::shared_ptr<Sprite>;

}  // namespace vg
