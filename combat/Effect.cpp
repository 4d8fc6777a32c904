/*
 * Registers the effect base type, which has no fields to describe.
 */
#include "combat/Effect.h"

#include "engine/core/Reflect.h"

void Effect::describe(vg::TypeBuilder<Effect>&) {}
VG_REGISTER(Effect, "Effect")
