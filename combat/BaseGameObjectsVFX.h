#pragma once
// A timed effect made of objects shown while it runs.
#include <vector>

#include "combat/BaseFX.h"

class BaseGameObjectsVFX : public BaseFX {
  VG_TYPE(BaseGameObjectsVFX)
 public:
  bool DebugLog_BaseGameObjectsVFX = false;
  std::vector<vg::Ref<vg::SceneObject>> GameObjects;

  void StartEffect() override;
  void StopEffect() override;
  void ActivateFX() override;
  void DeactivateFX() override;
};
