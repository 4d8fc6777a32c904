/*
 * Records where the object has been and draws the path as a strip that changes width and colour
 * with age. update drops old points and adds new ones; collect rebuilds the strip for the current
 * view, because each camera needs its own facing.
 */
#include "engine/render/TrailRenderer.h"

#include "engine/core/Reflect.h"
#include "engine/core/Time.h"
#include "engine/render/Billboards.h"
#include "engine/render/DrawList.h"
#include "engine/render/RenderView.h"

namespace vg {

void TrailRenderer::describe(TypeBuilder<TrailRenderer>& b) {
  b.inherit<Renderable>();
  b.field("time", &TrailRenderer::time)
      .field("startWidth", &TrailRenderer::startWidth)
      .field("endWidth", &TrailRenderer::endWidth)
      .field("startColor", &TrailRenderer::startColor)
      .field("endColor", &TrailRenderer::endColor)
      .field("minVertexDistance", &TrailRenderer::minVertexDistance)
      .field("emitting", &TrailRenderer::emitting);
}
VG_REGISTER(TrailRenderer, "TrailRenderer")

void TrailRenderer::awake() {
  if (sharedMaterials().empty()) {
    static const MaterialPtr shared = std::make_shared<Material>(Shader::find("Sprites/Default"));
    setSharedMaterial(shared);
  }
}

void TrailRenderer::update() {
  const double now = Time::timeAsDouble();
  // Runs even when emitting is off, so a stopped trail still fades out.
  std::erase_if(points_, [&](const Point& p) { return now - p.born > time; });
  if (!emitting) return;
  const Vec3 pos = transform().position();
  // Distance is measured from the last recorded point, so slow movement adds up until it reaches
  // the minimum. An empty list takes a point at once, even if the object stands still.
  if (points_.empty() || distance(points_.back().position, pos) >= minVertexDistance) points_.push_back({pos, now});
}

Bounds TrailRenderer::bounds() const {
  if (points_.empty()) return Renderable::bounds();
  Bounds b(points_[0].position, Vec3::zero());
  for (const auto& p : points_) b.encapsulate(p.position);
  // Points mark the middle of the strip, so the box grows by the larger width to take in its
  // edges.
  b.expand(std::max(startWidth, endWidth));
  return b;
}

void TrailRenderer::collect(const RenderView& view, DrawList& out) {
  if (points_.empty()) return;
  const double now = Time::timeAsDouble();
  std::vector<billboard::StripPoint> pts;
  // Head (newest, at the object) gets the start width and colour.
  pts.push_back({transform().position(), startWidth, startColor});
  // Points are stored oldest first; walking backwards continues the strip from the head.
  for (auto it = points_.rbegin(); it != points_.rend(); ++it) {
    // Age as a share of the lifetime: with time 2, a point 0.5 s old gets 0.25, so a width going
    // from 1 to 0 is 0.75 there. A lifetime of zero skips the division and uses the end values.
    const float t = time > 0 ? math::clamp01(static_cast<float>((now - it->born) / time)) : 1.0f;
    pts.push_back({it->position, startWidth + (endWidth - startWidth) * t, lerp(startColor, endColor, t)});
  }
  billboard::buildStrip(mesh_, pts, view, false);
  DrawItem& item = out.items.emplace_back();
  fillItem(item, mesh_, 0, 0);
  item.distance = (bounds().center - view.position).length();
}

}  // namespace vg
