/*
 * Stands in for a graphics API without drawing: a camera pass that clears colour replaces the
 * remembered background, and readPixels fills the whole image with it.
 */
#include "engine/render/NullBackend.h"

namespace vg {

void NullBackend::beginFrame(const FrameTarget& target) {
  target_ = target;
  background_ = Color::black();
}

void NullBackend::drawCamera(const CameraPass& pass, const DrawList&) {
  if (pass.clearColor) background_ = pass.background;
}

bool NullBackend::readPixels(Image& out) {
  out.width = target_.width;
  out.height = target_.height;
  // Alpha is forced to 1 so the capture is opaque whatever the background's alpha.
  const Color32 c = Color{background_.r, background_.g, background_.b, 1.0f}.toColor32();
  out.rgba.resize(static_cast<size_t>(out.width) * out.height * 4);
  for (size_t i = 0; i < out.rgba.size(); i += 4) {
    out.rgba[i] = c.r;
    out.rgba[i + 1] = c.g;
    out.rgba[i + 2] = c.b;
    out.rgba[i + 3] = c.a;
  }
  // An empty target yields no pixels and reports failure.
  return out.width > 0 && out.height > 0;
}

}  // namespace vg
