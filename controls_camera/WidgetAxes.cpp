/*
 * Registers, unregisters and writes the virtual axes of a touch widget, touching only those its
 * AxisOption uses. Register must come before the writes, and Unregister needs the same option and
 * names, or an axis stays registered.
 */
#include "controls_camera/WidgetAxes.h"

#include <algorithm>

#include "engine/input/Input.h"
#include "engine/platform/Platform.h"

void RegisterWidgetAxes(AxisOption axes, const std::string& horizontal,
                        const std::string& vertical) {
  vg::VirtualInput& vi = vg::Input::current().virtualInput();
  if (UsesHorizontal(axes)) vi.registerAxis(horizontal);
  if (UsesVertical(axes)) vi.registerAxis(vertical);
}

void UnregisterWidgetAxes(AxisOption axes, const std::string& horizontal,
                          const std::string& vertical) {
  vg::VirtualInput& vi = vg::Input::current().virtualInput();
  if (UsesHorizontal(axes)) vi.unregisterAxis(horizontal);
  if (UsesVertical(axes)) vi.unregisterAxis(vertical);
}

// The x part of value goes to the horizontal axis and y to the vertical; the part of an unused
// axis is dropped.
void SetWidgetAxes(AxisOption axes, const std::string& horizontal, const std::string& vertical,
                   vg::Vec2 value) {
  vg::VirtualInput& vi = vg::Input::current().virtualInput();
  if (UsesHorizontal(axes)) vi.setAxis(horizontal, value.x);
  if (UsesVertical(axes)) vi.setAxis(vertical, value.y);
}

// The floor of 1 lets callers divide by the result even when the platform reports a size of 0.
float MaxScreenSide() {
  const vg::Platform& p = vg::platform();
  return static_cast<float>(std::max({p.screenWidth(), p.screenHeight(), 1}));
}
