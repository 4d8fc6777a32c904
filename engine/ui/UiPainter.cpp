/*
 * Turns element-local polygons into vertices, indices and draw commands of one list. setElement
 * stores the map, alpha, tint and clip, and quad, rect and fan read that state until the next
 * setElement, so it has to come first. A shape packs its colour, appends its vertices and then its
 * indices, and last calls command, which extends the newest command or opens another.
 */
#include "engine/ui/UiPainter.h"

#include <cmath>

namespace vg {

void UiPainter::setElement(const Affine2& toScreen, float alpha, const Rect* clip, Color tint) {
  toScreen_ = toScreen;
  tint_ = tint;
  alpha_ = alpha;
  hasClip_ = clip != nullptr;
  if (clip) clip_ = *clip;
}

float UiPainter::unitScale() const {
  // The determinant is the area scale, so its root is a length scale: axes scaled by 2 and 8 give
  // 4. The absolute value keeps mirrored elements valid.
  return std::sqrt(std::fabs(toScreen_.a * toScreen_.d - toScreen_.b * toScreen_.c));
}

uint32_t UiPainter::pack(Color c) const {
  c = c * tint_;
  c.a *= alpha_;
  const Color32 q = c.toColor32();
  // Red sits in the lowest byte and alpha in the highest, which is why quad and fan test rgba >>
  // 24.
  return static_cast<uint32_t>(q.r) | static_cast<uint32_t>(q.g) << 8 |
         static_cast<uint32_t>(q.b) << 16 | static_cast<uint32_t>(q.a) << 24;
}

uint32_t UiPainter::vertex(Vec2 local, Vec2 uv, uint32_t rgba) {
  const Vec2 s = toScreen_.apply(local);
  list_.vertices.push_back({s.x, screenHeight_ - s.y, uv.x, uv.y, rgba});
  return static_cast<uint32_t>(list_.vertices.size() - 1);
}

void UiPainter::command(const Texture* texture, uint32_t indices) {
  // Clip in the list's top-left pixel space.
  float cx = 0, cy = 0, cw = 0, ch = 0;
  if (hasClip_) {
    cx = clip_.x;
    cy = screenHeight_ - clip_.yMax();
    cw = clip_.width > 0 ? clip_.width : 1e-3f;  // an empty clip still clips everything
    ch = clip_.height;
  }
  if (!list_.commands.empty()) {
    UiDrawCmd& last = list_.commands.back();
    // Only the newest command is compared, so merging never changes the drawing order.
    if (last.texture == texture && last.clipX == cx && last.clipY == cy && last.clipW == cw &&
        last.clipH == ch) {
      last.indexCount += indices;
      return;
    }
  }
  UiDrawCmd cmd;
  cmd.texture = texture;
  // The caller has already pushed its indices: with 18 in the list and 6 new ones, the command
  // starts at 12.
  cmd.firstIndex = static_cast<uint32_t>(list_.indices.size() - indices);
  cmd.indexCount = indices;
  cmd.clipX = cx;
  cmd.clipY = cy;
  cmd.clipW = cw;
  cmd.clipH = ch;
  list_.commands.push_back(cmd);
}

void UiPainter::quad(const Vec2 p[4], const Vec2 uv[4], Color color, const Texture* texture) {
  const uint32_t rgba = pack(color);
  if ((rgba >> 24) == 0) return;  // fully transparent: nothing to draw
  uint32_t v[4];
  for (int i = 0; i < 4; ++i) v[i] = vertex(p[i], uv[i], rgba);
  for (uint32_t i : {v[0], v[1], v[2], v[0], v[2], v[3]}) list_.indices.push_back(i);
  command(texture, 6);
}

void UiPainter::rect(const Rect& r, const Rect& uv, Color color, const Texture* texture) {
  const Vec2 p[4] = {
      {r.xMin(), r.yMin()}, {r.xMin(), r.yMax()}, {r.xMax(), r.yMax()}, {r.xMax(), r.yMin()}};
  // Texture v runs down the image; local y runs up.
  const Vec2 t[4] = {{uv.xMin(), uv.yMax()},
                     {uv.xMin(), uv.yMin()},
                     {uv.xMax(), uv.yMin()},
                     {uv.xMax(), uv.yMax()}};
  quad(p, t, color, texture);
}

void UiPainter::fan(const Vec2* p, const Vec2* uv, int n, Color color, const Texture* texture) {
  if (n < 3) return;
  const uint32_t rgba = pack(color);
  if ((rgba >> 24) == 0) return;
  const uint32_t first = vertex(p[0], uv[0], rgba);
  for (int i = 1; i < n; ++i) vertex(p[i], uv[i], rgba);
  // Five points give the triangles 0-1-2, 0-2-3 and 0-3-4, which are the (5 - 2) * 3 = 9 indices
  // passed to command.
  for (int i = 1; i + 1 < n; ++i) {
    list_.indices.push_back(first);
    list_.indices.push_back(first + i);
    list_.indices.push_back(first + i + 1);
  }
  command(texture, static_cast<uint32_t>((n - 2) * 3));
}

}  // namespace vg
