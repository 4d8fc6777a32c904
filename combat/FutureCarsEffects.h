#pragma once
// Shows Effects WaitForSeconds of game time after the object is enabled and
// hides them at once when it is disabled.
#include "engine/core/Component.h"
#include "engine/core/Routine.h"

class FutureCarsEffects : public vg::Component {
  VG_TYPE(FutureCarsEffects)
 public:
  vg::Ref<vg::SceneObject> Effects;
  float WaitForSeconds = 0.0f;  // seconds

  void onEnable() override;
  void onDisable() override;

 private:
  vg::Routine ShowLater();
};
