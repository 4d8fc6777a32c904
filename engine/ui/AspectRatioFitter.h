#pragma once
// Keeps the element at a width : height ratio, driven by one of its sides or
// fitted inside (or around) the parent.
#include "engine/core/Component.h"

namespace vg {

enum class AspectMode {
  None,
  WidthControlsHeight,
  HeightControlsWidth,
  FitInParent,
  EnvelopeParent
};

class AspectRatioFitter : public Component {
  VG_TYPE(AspectRatioFitter)
 public:
  AspectMode aspectMode = AspectMode::None;
  float aspectRatio = 1.0f;  // width / height

  void onEnable() override;
  void onDisable() override;
};

}  // namespace vg
