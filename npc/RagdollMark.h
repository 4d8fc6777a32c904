#pragma once
// Marks the hips of a ragdoll, so explosions can tell a ragdoll part from
// other loose bodies.
#include "engine/core/Component.h"

class RagdollMark : public vg::Component {
  VG_TYPE(RagdollMark)
};
