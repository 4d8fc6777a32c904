#pragma once
// The virtual axes a touch widget drives (both, or only one of them), and the screen measure
// its finger motion is taken against.
#include <string>

#include "controls_camera/AxisOption.h"
#include "engine/math/Vec2.h"

void RegisterWidgetAxes(AxisOption axes, const std::string& horizontal,
                        const std::string& vertical);
void UnregisterWidgetAxes(AxisOption axes, const std::string& horizontal,
                          const std::string& vertical);
void SetWidgetAxes(AxisOption axes, const std::string& horizontal, const std::string& vertical,
                   vg::Vec2 value);
// The longer side of the screen in pixels, at least 1.
float MaxScreenSide();
