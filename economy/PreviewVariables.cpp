/*
 * Registers the preview settings of an item by field name, so that the engine's reflection can
 * reach them; the struct holds plain data and this code adds no behaviour to it.
 */
#include "economy/PreviewVariables.h"

#include "engine/core/Reflect.h"

void PreviewVariables::describe(vg::TypeBuilder<PreviewVariables>& b) {
  b.field("PreviewModel", &PreviewVariables::PreviewModel)
      .field("CameraPosition", &PreviewVariables::CameraPosition)
      .field("AdditionalCameraDistance", &PreviewVariables::AdditionalCameraDistance)
      .field("DummyPosition", &PreviewVariables::DummyPosition)
      .field("ItemPosition", &PreviewVariables::ItemPosition)
      .field("PositionOffset", &PreviewVariables::PositionOffset)
      .field("PreviewAnimation", &PreviewVariables::PreviewAnimation);
}
VG_REGISTER(PreviewVariables, "PreviewVariables")
