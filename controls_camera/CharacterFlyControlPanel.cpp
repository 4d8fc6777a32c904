/*
 * Registers the flying panel under its own type name; opening and closing come unchanged from
 * CharacterControlPanel.
 */
#include "controls_camera/CharacterFlyControlPanel.h"

#include "engine/core/Reflect.h"

namespace Game::GlobalComponent {

void CharacterFlyControlPanel::describe(vg::TypeBuilder<CharacterFlyControlPanel>& b) {
  b.inherit<CharacterControlPanel>();
}
VG_REGISTER(CharacterFlyControlPanel, "CharacterFlyControlPanel")

}  // namespace Game::GlobalComponent
