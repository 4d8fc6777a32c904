/*
 * Draws a sprite, or a plain coloured rect without one, whole or as a partial fill. The sprite is
 * resolved lazily from spriteName, and both painting and the preferred sizes go through sprite().
 * paint() first fits the rect to the sprite's aspect if asked, then emits a full rect, a cut rect
 * with matching texture coordinates, or a triangle fan for radial fills.
 */
#include "engine/ui/UiImage.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Reflect.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/SpriteLibrary.h"
#include "engine/ui/UiPainter.h"

VG_ENUM(vg::ImageType, {"Simple", vg::ImageType::Simple}, {"Filled", vg::ImageType::Filled})
VG_ENUM(vg::FillMethod, {"Horizontal", vg::FillMethod::Horizontal},
        {"Vertical", vg::FillMethod::Vertical}, {"Radial360", vg::FillMethod::Radial360})
VG_ENUM(vg::FillOrigin, {"Left", vg::FillOrigin::Left}, {"Right", vg::FillOrigin::Right},
        {"Bottom", vg::FillOrigin::Bottom}, {"Top", vg::FillOrigin::Top})

namespace vg {

void UiImage::describe(TypeBuilder<UiImage>& b) {
  b.inherit<Graphic>();
  b.field("sprite", &UiImage::spriteName)
      .field("type", &UiImage::imageType)
      .field("fillMethod", &UiImage::fillMethod)
      .field("fillOrigin", &UiImage::fillOrigin)
      .field("fillAmount", &UiImage::fillAmount)
      .field("fillClockwise", &UiImage::fillClockwise)
      .field("preserveAspect", &UiImage::preserveAspect);
}
VG_REGISTER(UiImage, "Image")

SpritePtr UiImage::sprite() {
  // The name is recorded before loading, so a picture that fails to load is not looked up again
  // until spriteName changes.
  if (spriteName != loadedName_) {
    loadedName_ = spriteName;
    sprite_ = spriteName.empty() ? nullptr : SpriteLibrary::load(spriteName);
  }
  return sprite_;
}

void UiImage::setSprite(SpritePtr sprite) {
  sprite_ = std::move(sprite);
  // Both names are set together so that sprite() sees no change and keeps the given sprite instead
  // of loading by name.
  spriteName = loadedName_ = sprite_ && sprite_->texture ? sprite_->texture->name : std::string();
}

void UiImage::setNativeSize() {
  if (SpritePtr s = sprite()) rectTransform().sizeDelta = s->pixelRect().size();
}

float UiImage::preferredWidth() {
  SpritePtr s = sprite();
  return s ? s->pixelRect().width : 0.0f;
}

float UiImage::preferredHeight() {
  SpritePtr s = sprite();
  return s ? s->pixelRect().height : 0.0f;
}

namespace {

// Where the ray from the centre at angle a (radians, counter-clockwise from
// +x) leaves the rect: radial fills sweep the border, not a circle.
Vec2 borderPoint(const Rect& r, float a) {
  const Vec2 c = r.center();
  const Vec2 d{std::cos(a), std::sin(a)};
  const float hx = r.width * 0.5f, hy = r.height * 0.5f;
  // An axis the ray barely moves along gets a huge distance instead of a division by nearly zero;
  // the nearer side wins. In a 200 x 100 rect, angle 0 gives tx = 100 and ends at the middle of
  // the right side.
  const float tx = std::fabs(d.x) > 1e-6f ? hx / std::fabs(d.x) : 1e30f;
  const float ty = std::fabs(d.y) > 1e-6f ? hy / std::fabs(d.y) : 1e30f;
  return c + d * std::min(tx, ty);
}

Vec2 uvAt(const Rect& r, const Rect& uv, Vec2 p) {
  const float fx = r.width != 0 ? (p.x - r.x) / r.width : 0.0f;
  const float fy = r.height != 0 ? (p.y - r.y) / r.height : 0.0f;
  // y runs up and v runs down, so the rect's bottom maps to uv.yMax() and its top to uv.y.
  return {uv.x + fx * uv.width, uv.yMax() - fy * uv.height};
}

}  // namespace

void UiImage::paint(UiPainter& painter) {
  SpritePtr s = sprite();
  const Texture* tex = s ? s->texture.get() : nullptr;
  Rect uv = s ? SpriteLibrary::uvRect(*s) : Rect{0, 0, 1, 1};
  Rect r = rectTransform().rect();
  if (preserveAspect && s && s->pixelRect().width > 0 && s->pixelRect().height > 0) {
    const float aspect = s->pixelRect().width / s->pixelRect().height;
    // The rect shrinks along its excess axis and stays centred: a square sprite in a 200 x 100
    // rect gets width 100, moved right by 50.
    if (r.width / std::max(r.height, 1e-6f) > aspect) {
      const float w = r.height * aspect;
      r = {r.x + (r.width - w) * 0.5f, r.y, w, r.height};
    } else {
      const float h = r.width / aspect;
      r = {r.x, r.y + (r.height - h) * 0.5f, r.width, h};
    }
  }
  // A complete fill is drawn as a plain rect, so f is below 1 in the code that follows.
  if (imageType == ImageType::Simple || fillAmount >= 1.0f) {
    painter.rect(r, uv, color, tex);
    return;
  }
  const float f = std::clamp(fillAmount, 0.0f, 1.0f);
  if (f <= 0.0f) return;
  if (fillMethod == FillMethod::Horizontal || fillMethod == FillMethod::Vertical) {
    Rect part = r;
    Rect partUv = uv;
    // The rect and its texture part are cut by the same fraction, so the picture is uncovered
    // rather than squeezed. Any origin but Right fills from the left, and in the vertical case any
    // but Top fills from the bottom. A bottom fill of 0.25 over uv {0, 0, 1, 1} starts at v =
    // 0.75.
    if (fillMethod == FillMethod::Horizontal) {
      part.width = r.width * f;
      partUv.width = uv.width * f;
      if (fillOrigin == FillOrigin::Right) {
        part.x = r.xMax() - part.width;
        partUv.x = uv.xMax() - partUv.width;
      }
    } else {
      part.height = r.height * f;
      partUv.height = uv.height * f;
      // v runs down: a bottom fill keeps the bottom rows of the texture.
      if (fillOrigin == FillOrigin::Top)
        part.y = r.yMax() - part.height;
      else
        partUv.y = uv.yMax() - partUv.height;
    }
    painter.rect(part, partUv, color, tex);
    return;
  }
  // Radial: from the origin side's middle, sweeping f of a turn.
  float start = -math::pi * 0.5f;  // Bottom
  if (fillOrigin == FillOrigin::Right)
    start = 0.0f;
  else if (fillOrigin == FillOrigin::Top)
    start = math::pi * 0.5f;
  else if (fillOrigin == FillOrigin::Left)
    start = math::pi;
  // Angles grow counter-clockwise with y up, so a clockwise fill needs a negative sweep.
  const float sweep = 2.0f * math::pi * f * (fillClockwise ? -1.0f : 1.0f);
  // One step per 7.5 degrees at most: f = 0.25 gives 12 steps and 14 points with the centre. A
  // full turn would need 48 steps and 50 points, which fits the arrays of 52; a finer step needs
  // larger ones.
  const int steps = std::max(2, static_cast<int>(std::ceil(std::fabs(sweep) / (math::pi / 24.0f))));
  Vec2 pts[52];
  Vec2 uvs[52];
  pts[0] = r.center();
  uvs[0] = uvAt(r, uv, pts[0]);
  for (int i = 0; i <= steps; ++i) {
    pts[i + 1] = borderPoint(r, start + sweep * static_cast<float>(i) / steps);
    uvs[i + 1] = uvAt(r, uv, pts[i + 1]);
  }
  painter.fan(pts, uvs, steps + 2, color, tex);
}

}  // namespace vg
