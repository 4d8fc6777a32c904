#pragma once
// Where the virtual axes and buttons come from: the desktop key table, the
// on-screen touch controls, or both at once.
#include <cstdint>

#include "engine/core/EnumNames.h"

namespace Game::GlobalComponent {

enum class ControlsSource : int32_t { Keyboard = 0, Touch = 1, Both = 2 };

}  // namespace Game::GlobalComponent

VG_ENUM(Game::GlobalComponent::ControlsSource,
        {"Keyboard", Game::GlobalComponent::ControlsSource::Keyboard},
        {"Touch", Game::GlobalComponent::ControlsSource::Touch},
        {"Both", Game::GlobalComponent::ControlsSource::Both})
