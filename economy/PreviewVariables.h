#pragma once
// How the preview room shows an item (designer data, read by the preview
// room once it is in the game). Positions and the animation are named.
#include <string>

#include "engine/core/TemplateRef.h"
#include "engine/core/TypeRegistry.h"
#include "engine/math/Vec3.h"

namespace vg {
template <class T>
class TypeBuilder;
}

struct PreviewVariables {
  VG_TYPE(PreviewVariables)
 public:
  vg::TemplateRef PreviewModel;
  std::string CameraPosition;
  float AdditionalCameraDistance = 0.0f;
  std::string DummyPosition;
  std::string ItemPosition;
  vg::Vec3 PositionOffset{};
  std::string PreviewAnimation;
};
