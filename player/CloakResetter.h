#pragma once
// Restarts the simulation of a cape when its object is enabled (after a
// teleport or a model swap), so the cape does not fly out behind the hero.
// The engine simulates no cloth: the cape is whatever component moves it,
// and resetting it means switching that component off and, after Frames
// frames, on again.
#include "engine/core/Component.h"
#include "engine/core/Object.h"

class CloakResetter : public vg::Component {
  VG_TYPE(CloakResetter)
 public:
  vg::Ref<vg::Component> cloak;  // the cape's simulation; the first other component here when empty
  int Frames = 1;
  bool DebugLog = false;

  void onEnable() override;
  // A reset cut short by a deactivation still switches the cape back on.
  void onDisable() override;

 private:
  vg::Routine ResetCloak();
  void SwitchOn();
  bool switchedOff_ = false;
};
