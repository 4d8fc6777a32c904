/*
 * Defines the states of a ragdoll and ties each to a text name.
 */
#pragma once
#include <cstdint>

#include "engine/core/EnumNames.h"

enum class RagdollState : int32_t { Animated = 0, Ragdolled = 1, BlendToAnim = 2 };
VG_ENUM(RagdollState, {"Animated", RagdollState::Animated}, {"Ragdolled", RagdollState::Ragdolled},
        {"BlendToAnim", RagdollState::BlendToAnim})
