#pragma once
// A settings button for one quality level: shows its "on" look while that
// level is current, and picks the level when pressed.
#include "core/QualityLvls.h"
#include "engine/core/Component.h"
#include "engine/core/Event.h"
#include "engine/core/Object.h"

class QualityButton : public vg::Component {
  VG_TYPE(QualityButton)
 public:
  bool ApplyNow = true;  // reach the engine after the waiting panel, not only store
  QualityLvls QualityLvl = QualityLvls::Low;
  vg::Ref<vg::SceneObject> OnStateObject;
  vg::Ref<vg::SceneObject> OffStateObject;

  void awake() override;
  void onEnable() override;
  void onDisable() override;

  void OnClick();
  void UpdateState();

 private:
  vg::ListenerId listener = 0;
};
