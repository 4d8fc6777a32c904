/*
 * Registers the water spray emitter, whose behaviour comes from SceneEmitterSFX.
 */
#include "combat/WaterSpraySFX.h"

#include "engine/core/Reflect.h"

void WaterSpraySFX::describe(vg::TypeBuilder<WaterSpraySFX>& b) {}
VG_REGISTER(WaterSpraySFX, "WaterSpraySFX")
