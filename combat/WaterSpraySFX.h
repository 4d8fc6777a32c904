#pragma once
// The scene's extra water spray emitter: Emit only moves it to the point; its
// particle systems play by their own settings.
#include "combat/SceneEmitterSFX.h"

class WaterSpraySFX : public SceneEmitterSFX<WaterSpraySFX> {
  VG_TYPE(WaterSpraySFX)
};
