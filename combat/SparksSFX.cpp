/*
 * Registers the sparks emitter type; SceneEmitterSFX supplies the behaviour.
 */
#include "combat/SparksSFX.h"

#include "engine/core/Reflect.h"

void SparksSFX::describe(vg::TypeBuilder<SparksSFX>& b) {}
VG_REGISTER(SparksSFX, "SparksSFX")
