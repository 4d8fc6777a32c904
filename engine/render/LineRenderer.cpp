/*
 * Turns a list of points into a ribbon mesh for each view. Collecting brings the points into world
 * space, blends width and colour along them, rebuilds the one mesh the component owns and appends
 * a draw item for it.
 */
#include "engine/render/LineRenderer.h"

#include "engine/core/Reflect.h"
#include "engine/render/Billboards.h"
#include "engine/render/DrawList.h"
#include "engine/render/RenderView.h"

namespace vg {

void LineRenderer::describe(TypeBuilder<LineRenderer>& b) {
  b.inherit<Renderable>();
  b.field("positions", &LineRenderer::positions)
      .field("startWidth", &LineRenderer::startWidth)
      .field("endWidth", &LineRenderer::endWidth)
      .field("startColor", &LineRenderer::startColor)
      .field("endColor", &LineRenderer::endColor)
      .field("useWorldSpace", &LineRenderer::useWorldSpace)
      .field("loop", &LineRenderer::loop);
}
VG_REGISTER(LineRenderer, "LineRenderer")

void LineRenderer::awake() {
  if (sharedMaterials().empty()) {
    // One material serves the lines that arrive without their own, so a change to it shows on all
    // of them.
    static const MaterialPtr shared = std::make_shared<Material>(Shader::find("Sprites/Default"));
    setSharedMaterial(shared);
  }
}

void LineRenderer::setPosition(int index, Vec3 p) {
  if (index >= 0 && index < positionCount()) positions[index] = p;
}

Bounds LineRenderer::bounds() const {
  if (positions.empty()) return Renderable::bounds();
  const Mat4 m = useWorldSpace ? Mat4::identity() : transform().localToWorldMatrix();
  Bounds b(m.multiplyPoint3x4(positions[0]), Vec3::zero());
  for (const Vec3& p : positions) b.encapsulate(m.multiplyPoint3x4(p));
  b.expand(std::max(startWidth, endWidth));
  return b;
}

void LineRenderer::collect(const RenderView& view, DrawList& out) {
  // A ribbon needs two points; this also keeps the divisor below at 1 or more.
  if (positions.size() < 2) return;
  const Mat4 m = useWorldSpace ? Mat4::identity() : transform().localToWorldMatrix();
  std::vector<billboard::StripPoint> pts;
  pts.reserve(positions.size());
  const float last = static_cast<float>(positions.size() - 1);
  for (size_t i = 0; i < positions.size(); ++i) {
    // Blending goes by index, not by length: three points give t = 0, 0.5 and 1, so widths 0.1 to
    // 0.3 put 0.2 at the middle point however far apart they lie.
    const float t = i / last;
    pts.push_back({m.multiplyPoint3x4(positions[i]), startWidth + (endWidth - startWidth) * t,
                   lerp(startColor, endColor, t)});
  }
  billboard::buildStrip(mesh_, pts, view, loop);
  DrawItem& item = out.items.emplace_back();
  fillItem(item, mesh_, 0, 0);
  item.distance = (bounds().center - view.position).length();
}

}  // namespace vg
