/*
 * Keeps a fixed table of quality presets and applies the chosen one. setQualityLevel pushes the
 * shader limit, the fog switch and optionally the far plane to their owners, while other values
 * wait to be read through current, as ParticleSystem does with the budget.
 */
#include "engine/render/QualitySettings.h"

#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/render/Camera.h"
#include "engine/render/RenderSettings.h"
#include "engine/render/Shader.h"

namespace vg {

// A level is its row's position, so inserting or reordering rows changes what stored indices mean.
const std::vector<QualityLevel>& QualitySettings::levels() {
  // Far planes for 6..9 follow the game's own (100, 250, 450, 650).
  static const std::vector<QualityLevel> table = {
      {"Fastest", 0.5f, 80.0f, false, 100, 50},   {"Fast", 0.6f, 90.0f, false, 200, 100},
      {"Simple", 0.7f, 100.0f, false, 300, 150},  {"Good", 0.8f, 150.0f, true, 400, 200},
      {"Beautiful", 0.9f, 200.0f, true, 500, 300}, {"Fantastic", 1.0f, 300.0f, true, 600, 400},
      {"Low", 0.75f, 100.0f, false, 600, 100},    {"Mid", 0.85f, 250.0f, true, 700, 250},
      {"High", 1.0f, 450.0f, true, 800, 500},     {"Ultra", 1.0f, 650.0f, true, 900, 1000},
  };
  return table;
}

// Applies nothing: the default level can be read at once, but its settings are pushed only by
// setQualityLevel.
QualitySettings::QualitySettings(Engine&) {}

QualitySettings& QualitySettings::get() { return engine().service<QualitySettings>(); }

void QualitySettings::setQualityLevel(int index, bool applyExpensiveChanges) {
  const int count = static_cast<int>(levels().size());
  if (index < 0 || index >= count) {
    log::warning("Quality level " + std::to_string(index) + " is outside 0.." + std::to_string(count - 1) +
                 "; clamped");
    // An index of 12 becomes 9, and -1 becomes 0.
    index = index < 0 ? 0 : count - 1;
  }
  level_ = index;
  const QualityLevel& q = current();
  Shader::setGlobalMaximumLOD(q.shaderLod);
  RenderSettings::get().fog = q.fog;
  // Without a main camera the far plane is skipped, not kept for later.
  if (applyExpensiveChanges)
    if (Camera* cam = Camera::main()) cam->setFarClipPlane(q.farClipPlane);
}

}  // namespace vg
