/*
 * Registers the sub-panel type with reflection as a ControlPanel, adding no fields.
 */
#include "controls_camera/SubPanel.h"

#include "engine/core/Reflect.h"

namespace Game::GlobalComponent {

void SubPanel::describe(vg::TypeBuilder<SubPanel>& b) {
  b.inherit<ControlPanel>();
}
VG_REGISTER(SubPanel, "SubPanel")

}  // namespace Game::GlobalComponent
