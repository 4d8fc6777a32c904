/*
 * Maps a body slot to the list of renderer object names that show it. Reflection fills the lists
 * from designer data under the keys bound here, and GetRenderer then picks one by slot without
 * searching or copying.
 */
#include "economy/SlotRenderer.h"

#include "engine/core/Reflect.h"

void SlotRenderer::describe(vg::TypeBuilder<SlotRenderer>& b) {
  b.field("HeadRenderer", &SlotRenderer::HeadRenderer)
      .field("FaceRenderer", &SlotRenderer::FaceRenderer)
      .field("BodyRenderer", &SlotRenderer::BodyRenderer)
      .field("ArmsRenderer", &SlotRenderer::ArmsRenderer)
      .field("ForearmsRenderer", &SlotRenderer::ForearmsRenderer)
      .field("HandsRenderer", &SlotRenderer::HandsRenderer)
      .field("ThighsRenderer", &SlotRenderer::ThighsRenderer)
      .field("ShinsRenderer", &SlotRenderer::ShinsRenderer)
      .field("FootsRenderer", &SlotRenderer::FootsRenderer)
      .field("ExternalBodyRenderer", &SlotRenderer::ExternalBodyRenderer)
      .field("ExternalFootsRenderer", &SlotRenderer::ExternalFootsRenderer);
}
VG_REGISTER(SlotRenderer, "SlotRenderer")

const std::vector<std::string>* SlotRenderer::GetRenderer(SkinSlot slot) const {
  // The result points into this object, so it must not outlive it. A slot whose list was left
  // empty still gives a non-null pointer to an empty list.
  switch (slot) {
    case SkinSlot::Head:
      return &HeadRenderer;
    case SkinSlot::Face:
      return &FaceRenderer;
    case SkinSlot::Body:
      return &BodyRenderer;
    case SkinSlot::Arms:
      return &ArmsRenderer;
    case SkinSlot::Forearms:
      return &ForearmsRenderer;
    case SkinSlot::Hands:
      return &HandsRenderer;
    case SkinSlot::Thighs:
      return &ThighsRenderer;
    case SkinSlot::Shins:
      return &ShinsRenderer;
    case SkinSlot::Foots:
      return &FootsRenderer;
    case SkinSlot::ExternalBody:
      return &ExternalBodyRenderer;
    case SkinSlot::ExternalFoots:
      return &ExternalFootsRenderer;
    // Reached by ExternalForearms (11), which has no list here, and by the accessory slots from
    // 100 up, so callers must check for null.
    default:
      return nullptr;
  }
}
