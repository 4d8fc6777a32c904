#pragma once
// Murky water while the camera is below the water surface: fog and
// background take the water colour, and come back when the camera is up.
// The hero's surface sensor reports the surface height while the hero is in
// or over water; the effect forgets it once the camera is above it.
#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/math/Color.h"
#include "engine/render/Camera.h"

namespace Game::GlobalComponent {

class UnderwaterEffect : public vg::Component {
  VG_TYPE(UnderwaterEffect)
 public:
  static constexpr float NoWater = -1000.0f;

  vg::Color FogColor{0.1f, 0.25f, 0.3f, 1.0f};  // the water's colour
  float FogStartDistance = 20.0f;                // m: where the water fog is complete

  void awake() override;
  void start() override;
  void update() override;
  void onDestroy() override;

  // The registered effect, else the first in the loaded scenes (kept).
  static UnderwaterEffect* Instance();

  // World height of the water surface; reported every frame while in water.
  void SetDepth(float d) { depth = d; }
  void EnableEffect();
  void DisableEffect();
  bool EffectEnabled() const { return effectEnabled; }

 private:
  static inline vg::Ref<UnderwaterEffect> instance;
  vg::Color noramalColor;
  vg::Ref<vg::Camera> camera;
  float depth = NoWater;
  bool effectEnabled = false;
};

}  // namespace Game::GlobalComponent
