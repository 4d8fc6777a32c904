#pragma once
// The HUD's danger warning: a panel with a message whose image pulses between
// two alphas while the danger lasts (drowning in a car, flying too high).
#include <string>

#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiImage.h"
#include "player/IDangerIndicator.h"

class DangerIndicator : public vg::Component, public IDangerIndicator {
  VG_TYPE(DangerIndicator)
 public:
  vg::Ref<vg::SceneObject> Panel;  // carries the pulsing image
  vg::Ref<vg::Text> Text;
  float Duration = 1.0f;  // seconds of game time for one fade
  float MaxAlpha = 1.0f;
  float MinAlpha = 0.0f;

  // The registered indicator, else the first in the scene.
  static DangerIndicator* Instance();

  void awake() override;
  void update() override;
  void onDestroy() override;

  void Activate(const std::string& message);
  void Deactivate();
  void Show(const std::string& message) override { Activate(message); }
  void Hide() override { Deactivate(); }

  bool IsActive() const { return isActive; }
  bool Rising() const { return increase; }
  float Alpha() const;

 private:
  bool isActive = false;
  bool increase = true;
  bool fading = false;
  float fadeFrom = 0.0f;
  float fadeElapsed = 0.0f;
  vg::Ref<vg::UiImage> image;

  static inline vg::Ref<DangerIndicator> instance_;
};
