/*
 * Feeds three floats into the effect material: Initialize copies the property names once the base
 * has built the material, and UpdateShader writes the values under those copies.
 */
#include "ui/UIColorShine.h"

#include "engine/core/Reflect.h"

void UIColorShine::describe(vg::TypeBuilder<UIColorShine>& b) {
  b.inherit<UISpriteColorBase>();
  b.field("m_LocationPropertyName", &UIColorShine::m_LocationPropertyName)
      .field("m_ShineWidthPropertyName", &UIColorShine::m_ShineWidthPropertyName)
      .field("m_EmissionPropertyName", &UIColorShine::m_EmissionPropertyName)
      .field("shinePositon", &UIColorShine::shinePositon)
      .field("shineWidth", &UIColorShine::shineWidth)
      .field("shineEmission", &UIColorShine::shineEmission);
}
VG_REGISTER(UIColorShine, "UIColorShine")

void UIColorShine::Initialize() {
  // Copied at each enabling, so a name changed later takes effect at the next onEnable.
  locationProperty = m_LocationPropertyName;
  widthProperty = m_ShineWidthPropertyName;
  emissionProperty = m_EmissionPropertyName;
}

// Needs no null check, as the base's update calls it only while the material exists.
void UIColorShine::UpdateShader() {
  material->setFloat(locationProperty, shinePositon);
  material->setFloat(widthProperty, shineWidth);
  material->setFloat(emissionProperty, shineEmission);
}
