/*
 * Registers a marker component that carries no reflected fields.
 */
#include "npc/RagdollMark.h"

#include "engine/core/Reflect.h"

void RagdollMark::describe(vg::TypeBuilder<RagdollMark>&) {}
VG_REGISTER(RagdollMark, "RagdollMark")
