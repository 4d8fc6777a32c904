/*
 * Drives a repeating pulse by writing a 0 to 1 progress, and a colour if there is one, into the
 * renderer's material on each update.
 */
#include "ui/CircleHighlight.h"

#include <cmath>

#include "engine/core/Reflect.h"
#include "engine/core/Time.h"

void CircleHighlight::describe(vg::TypeBuilder<CircleHighlight>& b) {
  b.field("m_Renderer", &CircleHighlight::m_Renderer)
      .field("m_ControlSpriteRender", &CircleHighlight::m_ControlSpriteRender)
      .field("m_Speed", &CircleHighlight::m_Speed);
}
VG_REGISTER(CircleHighlight, "CircleHighlight")

float CircleHighlight::Progress(float realTime, float speed) {
  // Keeps the fraction only: 3.5 seconds at speed 0.5 give 1.75, so 0.75. The result starts again
  // at 0 and stays below 1.
  const float v = realTime * speed;
  return v - std::floor(v);
}

void CircleHighlight::update() {
  vg::Renderable* renderer = m_Renderer.get();
  if (!renderer) return;
  const vg::MaterialPtr m = renderer->material();
  if (!m) return;
  // Unscaled time, so the ring goes on pulsing while the game is paused.
  m->setFloat("_Progress", Progress(vg::Time::unscaledTime(), m_Speed));
  if (const vg::SpriteRenderer* control = m_ControlSpriteRender.get())
    m->setColor("_Color", control->color);
}
