#pragma once
// The scene's extra sparks emitter: Emit only moves it to the point; its
// particle systems play by their own settings.
#include "combat/SceneEmitterSFX.h"

class SparksSFX : public SceneEmitterSFX<SparksSFX> {
  VG_TYPE(SparksSFX)
};
