#pragma once
// The "please wait" panel shown while a quality change reaches the engine.
#include <functional>

#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/core/Routine.h"

class WaitingPanelController : public vg::Component {
  VG_TYPE(WaitingPanelController)
 public:
  vg::Ref<vg::SceneObject> PanelWaiting;

  // The registered panel, or null when the scene has none.
  static WaitingPanelController* Instance();

  void awake() override;
  void onDestroy() override;

  // Shows the panel, runs callback 2 s of real time later and hides the panel 1 s after that.
  void StartWaiting(std::function<void()> callback);
  bool IsWaiting() const { return waiting > 0; }

 private:
  vg::Routine Wait(std::function<void()> callback);

  float timer = 0.0f;
  int waiting = 0;  // overlapping requests keep the panel up until the last one ends

  static vg::Ref<WaitingPanelController> instance;
};
