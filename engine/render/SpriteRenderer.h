#pragma once
// A sprite drawn as a quad in the world (x/y plane of the object, facing
// -z), tinted by colour, ordered among transparent things by sortingOrder.
// Sprites of one texture share a material and batch.
#include "engine/render/Mesh.h"
#include "engine/render/Renderable.h"
#include "engine/render/Sprite.h"

namespace vg {

class SpriteRenderer : public Renderable {
  VG_TYPE(SpriteRenderer)
 public:
  Color color = Color::white();
  bool flipX = false;
  bool flipY = false;
  std::string texture;  // data files: texture resource for the whole-texture sprite

  void awake() override;

  const SpritePtr& sprite() const { return sprite_; }
  void setSprite(SpritePtr sprite);

  Bounds bounds() const override;
  void collect(const RenderView& view, DrawList& out) override;

 private:
  Mat4 spriteMatrix() const;
  SpritePtr sprite_;
};

}  // namespace vg
