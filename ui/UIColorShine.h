#pragma once
// A shine line sweeping over a UI graphic: writes its place, width and glow
// into the effect material every frame.
#include <string>

#include "ui/UISpriteColorBase.h"

class UIColorShine : public UISpriteColorBase {
  VG_TYPE(UIColorShine)
 public:
  std::string m_LocationPropertyName = "_ShineLocation";
  std::string m_ShineWidthPropertyName = "_ShineWidth";
  std::string m_EmissionPropertyName = "_EmissionGain";
  float shinePositon = 0.0f;  // 0..1 across the graphic, animated
  float shineWidth = 0.01f;
  float shineEmission = 0.3f;

  const char* KindName() const override { return "UIColorShine"; }

 protected:
  void Initialize() override;
  void UpdateShader() override;

 private:
  std::string locationProperty, widthProperty, emissionProperty;
};
