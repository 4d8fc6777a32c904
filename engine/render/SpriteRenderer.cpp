/*
 * Draws a sprite as one shared unit quad, stretched and shifted by a matrix. Setting a sprite also
 * picks the material for its texture, while size, pivot and flips are read again for each bounds
 * or collect call, so they can change freely between frames.
 */
#include "engine/render/SpriteRenderer.h"

#include <map>

#include "engine/core/Reflect.h"
#include "engine/render/DrawList.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/RenderView.h"
#include "engine/render/Textures.h"

namespace vg {

void SpriteRenderer::describe(TypeBuilder<SpriteRenderer>& b) {
  b.inherit<Renderable>();
  b.field("color", &SpriteRenderer::color)
      .field("flipX", &SpriteRenderer::flipX)
      .field("flipY", &SpriteRenderer::flipY)
      .field("texture", &SpriteRenderer::texture);
}
VG_REGISTER(SpriteRenderer, "SpriteRenderer")

namespace {
MaterialPtr materialFor(const TexturePtr& tex) {
  // Holds materials weakly: one goes away with its last user, and the next sprite of that texture
  // refills the slot.
  static std::map<const Texture*, std::weak_ptr<Material>> cache;
  auto& slot = cache[tex.get()];
  if (auto m = slot.lock()) return m;
  auto m = std::make_shared<Material>(Shader::find("Sprites/Default"));
  m->setMainTexture(tex);
  slot = m;
  return m;
}
}  // namespace

void SpriteRenderer::awake() {
  // A sprite set before awake wins over the texture name.
  if (!sprite_ && !texture.empty()) setSprite(Sprite::create(textures::load(texture)));
}

void SpriteRenderer::setSprite(SpritePtr sprite) {
  sprite_ = std::move(sprite);
  // A material that already shows this texture is kept, so a custom one survives a sprite change
  // within the same texture.
  if (sprite_ && (sharedMaterials().empty() || sharedMaterial()->getTexture("_MainTex") != sprite_->texture))
    setSharedMaterial(materialFor(sprite_->texture));
}

// Needs a sprite; both callers check first. For a 2x4 sprite with pivot (0.5, 0) the quad moves up
// by 2, putting its bottom edge on the object.
Mat4 SpriteRenderer::spriteMatrix() const {
  const Vec2 size = sprite_->size();
  const Vec2 pivot = sprite_->pivot;
  // The unit quad is centred; move it so the pivot sits on the object.
  const Mat4 local = Mat4::trs({(0.5f - pivot.x) * size.x, (0.5f - pivot.y) * size.y, 0}, Quat::identity(),
                               {size.x * (flipX ? -1.0f : 1.0f), size.y * (flipY ? -1.0f : 1.0f), 1});
  return transform().localToWorldMatrix() * local;
}

Bounds SpriteRenderer::bounds() const {
  if (!sprite_) return Renderable::bounds();
  return MeshRenderer::transformBounds(Mesh::primitive(PrimitiveType::Quad)->bounds(), spriteMatrix());
}

void SpriteRenderer::collect(const RenderView& view, DrawList& out) {
  if (!sprite_) return;
  static const MeshPtr quad = Mesh::primitive(PrimitiveType::Quad);
  DrawItem& item = out.items.emplace_back();
  fillItem(item, *quad, 0, 0);
  item.model = spriteMatrix();
  // Multiplies the tint into the colour the item already has, so it must follow fillItem.
  item.color = item.color * color;
  item.uvST = sprite_->uvScaleOffset();
  // The matrix includes the pivot shift, so this measures to the quad's centre, not to the object.
  item.distance = (item.model.getPosition() - view.position).length();
}

}  // namespace vg
