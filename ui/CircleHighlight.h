#pragma once
// A pulsing ring: its renderer's "_Progress" runs from 0 to 1 again and again
// in real time, tinted like the control sprite when one is set.
#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/render/Renderable.h"
#include "engine/render/SpriteRenderer.h"

class CircleHighlight : public vg::Component {
  VG_TYPE(CircleHighlight)
 public:
  vg::Ref<vg::Renderable> m_Renderer;
  vg::Ref<vg::SpriteRenderer> m_ControlSpriteRender;
  float m_Speed = 1.0f;  // pulses per second

  void update() override;

  // The pulse's progress at a real time.
  static float Progress(float realTime, float speed);
};
